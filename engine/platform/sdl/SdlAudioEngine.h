// The SDL_mixer audio back end: the background tune streamed with Mix_LoadMUS, effects decoded
// once into chunks and played on mixer channels. Opened by the desktop runner and handed to
// AudioEngine::setInstance().
#pragma once

#include "engine/audio/AudioEngine.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

struct MixerFunctions;

class SdlAudioEngine : public AudioEngine {
public:
    /// Loads SDL_mixer (the first time) and opens the audio device (SDL_AUDIODRIVER=dummy works
    /// without one); nullptr, with a message on stderr, when the library is missing or no device
    /// can be opened. Only one may be open at a time.
    static std::unique_ptr<SdlAudioEngine> open(int channels = 16);
    ~SdlAudioEngine() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    /// SDL_mixer cannot change pitch: a pitch other than 1 plays at normal pitch (said once).
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    float getEffectsVolume() const override { return _effectsVolume; }
    void setEffectsVolume(float volume) override;

    /// Deferred: an effect asked to be preloaded waits in a list, decoded later by
    /// preloadNextWaiting, or when it is first played. The page defers them, so that decoding
    /// every effect does not hold back the first frame.
    void setPreloadDeferred(bool deferred) { _preloadDeferred = deferred; }
    /// Decodes the next effect waiting to be preloaded; false when none waits.
    bool preloadNextWaiting();

    /// True while the effect sounds or is paused.
    bool isEffectPlaying(unsigned int id) const { return channelOf(id) >= 0; }
    bool isEffectPaused(unsigned int id) const;
    bool isBackgroundMusicPaused() const;

private:
    explicit SdlAudioEngine(const MixerFunctions& mix) : _mix(mix) {}
    Mix_Chunk* chunkFor(const std::string& file);
    _Mix_Music* musicFor(const std::string& file);
    int channelOf(unsigned int id) const;
    int freeChannel();
    void applyChannelVolume(int channel);

    const MixerFunctions& _mix;  // SDL_mixer, loaded at run time
    std::unordered_map<std::string, Mix_Chunk*> _chunks;   // by runtime name; owned
    std::unordered_map<std::string, _Mix_Music*> _tunes;   // by runtime name; owned
    std::vector<unsigned int> _channelIds;  // the effect id last started on each channel
    std::vector<float> _channelGains;
    unsigned int _nextId = 1;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    bool _preloadDeferred = false;
    std::vector<std::string> _waitingPreloads;  // in the order asked for
    std::size_t _nextWaiting = 0;
};

}  // namespace engine
