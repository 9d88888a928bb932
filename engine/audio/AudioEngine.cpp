// The one place that holds the audio engine in use.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioEngine.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    if (!instanceSlot()) instanceSlot() = std::make_unique<NullAudioEngine>();
    return *instanceSlot();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    instanceSlot() = engine ? std::move(engine) : std::make_unique<NullAudioEngine>();
}

}  // namespace engine
