// What an audio back end must provide: one streamed background tune and short effects played on
// channels. File names are runtime names, resolved through FileUtils. Volumes are 0..1.
//
// Back ends: NullAudioEngine (plays nothing, records every call; the default, so headless runs
// and tests need no sound device) and SdlAudioEngine (SDL_mixer). The front end chooses one with
// setInstance(); nothing else names a back end.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    /// Returned by playEffect when nothing could be played.
    static constexpr unsigned int kInvalidEffectId = 0;

    /// The engine in use; a NullAudioEngine until setInstance() is called.
    static AudioEngine& getInstance();
    /// Makes `engine` the one in use (owned from now on); nullptr goes back to a fresh null engine.
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    virtual ~AudioEngine() = default;

    // Background music: one tune at a time, streamed.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    /// Starts `file` from its beginning, replacing the tune that was playing.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    /// Pausing and resuming keep the position in the tune.
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while a tune is playing and not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Effects: decoded once (preloaded or on first play), each play on its own channel.
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    /// Plays `file` once, or until stopped when `loop` is true. `pan` is -1 (left) .. 1 (right),
    /// `gain` 0..1 scales the effects volume. Returns an id for the calls below, or
    /// kInvalidEffectId when the effect cannot be played (missing file, no free channel).
    virtual unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                    float pan = 0.0f, float gain = 1.0f) = 0;
    /// These do nothing for an id that has finished or was never played.
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual float getEffectsVolume() const = 0;
    /// Applies to the effects playing now and to later ones.
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
