// The recording audio back end.
#include "engine/audio/NullAudioEngine.h"

#include <algorithm>

namespace engine {
namespace {

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

// Writes a call as it might look in source, for example playEffect("a.wav", 0, 1, 0, 1), with
// flags shown as 0 or 1.
std::ostream& operator<<(std::ostream& out, const AudioCall& call) {
    out << call.name << "(\"" << call.file << "\"";
    for (float a : call.args) out << ", " << a;
    return out << ")";
}

// Appends first and then drops the oldest entries, so the history never stays above the limit. A
// limit of 0 keeps nothing.
void NullAudioEngine::record(const char* name, const std::string& file, std::vector<float> args) {
    _calls.push_back({name, file, std::move(args)});
    while (_calls.size() > _historyLimit) _calls.pop_front();
}

void NullAudioEngine::setHistoryLimit(std::size_t limit) {
    // A smaller limit takes effect at once on the calls already held.
    _historyLimit = limit;
    while (_calls.size() > _historyLimit) _calls.pop_front();
}

// Counts only the calls still in the history; those dropped by the limit are gone from the total.
std::size_t NullAudioEngine::countCalls(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& c : _calls) n += c.name == name;
    return n;
}

void NullAudioEngine::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic", file);
}

void NullAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", file, {loop ? 1.0f : 0.0f});
    _music = file;
    _musicLoop = loop;
    _musicPaused = false;
}

void NullAudioEngine::stopBackgroundMusic() {
    record("stopBackgroundMusic", "");
    _music.clear();
    _musicPaused = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", "");
    // The flag is set only when there is a tune, yet the call is recorded either way.
    if (!_music.empty()) _musicPaused = true;
}

void NullAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", "");
    _musicPaused = false;
}

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    // The history gets the value as passed and the state gets the clamped one: 1.5 is recorded as
    // 1.5 but kept as 1.
    record("setBackgroundMusicVolume", "", {volume});
    _musicVolume = clamp01(volume);
}

void NullAudioEngine::preloadEffect(const std::string& file) { record("preloadEffect", file); }

void NullAudioEngine::unloadEffect(const std::string& file) {
    record("unloadEffect", file);
    // Active plays of the file are dropped with it. The loop advances through erase's return
    // value, since the erased iterator is no longer valid.
    for (auto it = _effects.begin(); it != _effects.end();)
        it = it->second.file == file ? _effects.erase(it) : std::next(it);
}

unsigned int NullAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                         float gain) {
    record("playEffect", file, {loop ? 1.0f : 0.0f, pitch, pan, gain});
    unsigned int id = _nextId++;
    _effects[id] = Effect{file, loop, false};
    // No sound is played here, so a one-shot never ends by itself and the table would keep
    // growing. Past the limit one entry goes, a non-looping one if there is any, since a loop is
    // meant to last until stopped.
    if (_effects.size() > kMaxActiveEffects) {
        auto oldest = std::find_if(_effects.begin(), _effects.end(), [](const auto& e) { return !e.second.loop; });
        _effects.erase(oldest == _effects.end() ? _effects.begin() : oldest);
    }
    return id;
}

void NullAudioEngine::pauseEffect(unsigned int id) {
    record("pauseEffect", "", {static_cast<float>(id)});
    // An unknown id leaves the state alone, though the call is still recorded.
    if (auto it = _effects.find(id); it != _effects.end()) it->second.paused = true;
}

void NullAudioEngine::resumeEffect(unsigned int id) {
    record("resumeEffect", "", {static_cast<float>(id)});
    if (auto it = _effects.find(id); it != _effects.end()) it->second.paused = false;
}

void NullAudioEngine::stopEffect(unsigned int id) {
    record("stopEffect", "", {static_cast<float>(id)});
    _effects.erase(id);
}

void NullAudioEngine::pauseAllEffects() {
    record("pauseAllEffects", "");
    // Affects only the effects present now; playEffect starts later ones unpaused.
    for (auto& e : _effects) e.second.paused = true;
}

void NullAudioEngine::resumeAllEffects() {
    record("resumeAllEffects", "");
    for (auto& e : _effects) e.second.paused = false;
}

void NullAudioEngine::stopAllEffects() {
    record("stopAllEffects", "");
    // _nextId is not reset, so an id from before the stop does not match the next effect played.
    _effects.clear();
}

void NullAudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume", "", {volume});
    _effectsVolume = clamp01(volume);
}

}  // namespace engine
