// The audio back end for headless runs and tests: plays nothing, records the latest calls in order
// and keeps the state a player would hear (which tune, paused or not, which effects still sound).
#pragma once

#include "engine/audio/AudioEngine.h"

#include <cstddef>
#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

/// One recorded call: the operation's name, its file ("" when it takes none), and its other
/// arguments in declaration order (bools as 0/1, an effect id as a number).
struct AudioCall {
    std::string name;
    std::string file;
    std::vector<float> args;

    bool operator==(const AudioCall& other) const {
        return name == other.name && file == other.file && args == other.args;
    }
};
std::ostream& operator<<(std::ostream& out, const AudioCall& call);

class NullAudioEngine : public AudioEngine {
public:
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !_music.empty() && !_musicPaused; }
    float getBackgroundMusicVolume() const override { return _musicVolume; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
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

    /// A headless run plays thousands of levels in one process, so only the latest calls are
    /// kept: at most historyLimit(), oldest first.
    static constexpr std::size_t kDefaultHistoryLimit = 4096;
    /// At most this many effects are kept as sounding; one more drops the oldest that does not
    /// loop (the oldest of all when every one loops), as a mixer out of channels would.
    static constexpr std::size_t kMaxActiveEffects = 256;

    /// The calls kept since the last clearCalls(), oldest first.
    std::vector<AudioCall> calls() const { return {_calls.begin(), _calls.end()}; }
    /// How many of the kept calls are named `name`.
    std::size_t countCalls(const std::string& name) const;
    void clearCalls() { _calls.clear(); }
    std::size_t historyLimit() const { return _historyLimit; }
    /// Keeps at most `limit` calls from now on (the oldest beyond it are forgotten at once).
    void setHistoryLimit(std::size_t limit);

    /// The tune loaded for playing ("" when stopped or never started).
    const std::string& currentMusic() const { return _music; }
    bool isBackgroundMusicPaused() const { return !_music.empty() && _musicPaused; }
    bool isMusicLooping() const { return _musicLoop; }
    /// Effects that would still be heard or are paused, by id. Nothing finishes by itself here:
    /// an effect stays until it is stopped, or until kMaxActiveEffects newer ones push it out.
    const std::map<unsigned int, Effect>& activeEffects() const { return _effects; }

private:
    void record(const char* name, const std::string& file, std::vector<float> args = {});

    std::deque<AudioCall> _calls;
    std::size_t _historyLimit = kDefaultHistoryLimit;
    std::string _music;
    bool _musicPaused = false;
    bool _musicLoop = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned int _nextId = 1;
    std::map<unsigned int, Effect> _effects;
};

}  // namespace engine
