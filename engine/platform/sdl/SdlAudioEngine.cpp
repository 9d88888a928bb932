// The SDL_mixer audio back end.
#include "engine/platform/sdl/SdlAudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/internal/MixerLibrary.h"
#include "engine/platform/sdl/internal/QuietStderr.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

// Enough for the bursts of a big explosion; past this an effect is dropped with a message.
constexpr int kMaxChannels = 64;

float clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Turns a 0 to 1 volume into the mixer's integer scale, where the maximum is 128: 0.5 gives 64 and
// 1.5 is held at 128. The clamp matters below zero too, since SDL_mixer takes a negative volume as
// a query and changes nothing.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string resolve(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) logOnce("sound:" + file, "sound file not found: \"%s\"", file.c_str());
    return path;
}

/// The decoded sound of `file` from `cache`, loaded on first use. A file that is missing or does
/// not decode is reported once and gives nullptr.
template <class Sound, class Load>
Sound* loadCached(std::unordered_map<std::string, Sound*>& cache, const std::string& file, Load load) {
    // The key is the name as asked for, not the resolved path, so a hit costs no file lookup.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string path = resolve(file);
    if (path.empty()) return nullptr;
    Sound* sound = load(path.c_str());
    if (!sound) {
        logOnce("sound:" + file, "cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    // Only successes are kept: a file that failed is looked up and loaded again on the next
    // request, though its message is keyed to be logged once.
    cache.emplace(file, sound);
    return sound;
}


}  // namespace

// Brings up SDL's audio subsystem, then the decoders, then the device, and builds an engine only
// when the device opened. A missing decoder is merely logged, as the other formats can still play.
std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open(int channels) {
    const MixerFunctions* mix = MixerLibrary::get();  // said once when missing
    if (!mix) return nullptr;
    std::string failure;
    bool decoders = true;
    static bool failedSubsystemUp = false;
    {
        QuietStderr quiet;
        // Another try starts from scratch, so it may pick another driver.
        if (failedSubsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The flag stands for one SDL_InitSubSystem not yet matched by a quit. Clearing it here
        // keeps a failed init below from being quit again on the next try.
        failedSubsystemUp = false;
        const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            // Init returns a mask of the decoders it has, so both bits are compared: Ogg alone is
            // nonzero but still counts as incomplete.
            decoders = (mix->Init(wanted) & wanted) == wanted;
            if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                failure = Mix_GetError();
                mix->Quit();
                // The subsystem stays up until SDL_Quit (or the next open): shutting it now waits
                // for SDL's device-watch thread to wake (up to 100 ms, one start in three) before
                // the window has even opened.
                failedSubsystemUp = true;
            }
        }
    }
    if (!failure.empty()) {
        log("no sound device (%s): the game runs silent", failure.c_str());
        return nullptr;
    }
    if (!decoders) log("audio: Ogg or MP3 decoding is missing (%s)", Mix_GetError());
    std::unique_ptr<SdlAudioEngine> engine(new SdlAudioEngine(*mix));
    // The request is held to 1 through 64, so 0 gives 1 and 100 gives 64. Both per-channel lists
    // take the count the mixer returns, and must stay that length because channel numbers index
    // them.
    int n = mix->AllocateChannels(std::max(1, std::min(channels, kMaxChannels)));
    engine->_channelIds.assign(static_cast<std::size_t>(n), 0);
    engine->_channelGains.assign(static_cast<std::size_t>(n), 1.0f);
    return engine;
}

// Playback stops before the sounds are freed, and they are freed while the mixer is still open.
// The last call balances the SDL_InitSubSystem made in open.
SdlAudioEngine::~SdlAudioEngine() {
    _mix.HaltChannel(-1);
    _mix.HaltMusic();
    for (auto& c : _chunks) _mix.FreeChunk(c.second);
    for (auto& t : _tunes) _mix.FreeMusic(t.second);
    _mix.CloseAudio();
    _mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudioEngine::musicFor(const std::string& file) {
    return loadCached(_tunes, file, [this](const char* path) { return _mix.LoadMUS(path); });
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& file) {
    return loadCached(_chunks, file, [this](const char* path) { return _mix.LoadWAV(path); });
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& file) { musicFor(file); }

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Fetched before the halt, so a file that cannot be loaded leaves the current tune playing.
    Mix_Music* music = musicFor(file);
    if (!music) return;
    _mix.HaltMusic();
    _mix.VolumeMusic(mixerVolume(_musicVolume));
    if (_mix.PlayMusic(music, loop ? -1 : 0) != 0)
        logOnce("sound:" + file, "cannot play \"%s\": %s", file.c_str(), Mix_GetError());
}

void SdlAudioEngine::stopBackgroundMusic() { _mix.HaltMusic(); }
void SdlAudioEngine::pauseBackgroundMusic() { _mix.PauseMusic(); }
void SdlAudioEngine::resumeBackgroundMusic() { _mix.ResumeMusic(); }

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    // SDL_mixer still reports paused music as playing, so the pause state has to be asked for
    // separately.
    return _mix.PlayingMusic() != 0 && _mix.PausedMusic() == 0;
}

bool SdlAudioEngine::isBackgroundMusicPaused() const {
    return _mix.PlayingMusic() != 0 && _mix.PausedMusic() != 0;
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clamp(volume, 0.0f, 1.0f);
    _mix.VolumeMusic(mixerVolume(_musicVolume));
}

void SdlAudioEngine::preloadEffect(const std::string& file) {
    // Duplicates may be queued: the second one finds the chunk in the cache.
    if (_preloadDeferred) _waitingPreloads.push_back(file);
    else chunkFor(file);
}

// Moves an index along instead of erasing from the front of the list. True means that an entry was
// taken, even if its file failed to load, so a caller looping until false still reaches the end.
bool SdlAudioEngine::preloadNextWaiting() {
    if (_nextWaiting >= _waitingPreloads.size()) return false;
    chunkFor(_waitingPreloads[_nextWaiting++]);  // one played meanwhile is already there
    return true;
}

void SdlAudioEngine::unloadEffect(const std::string& file) {
    auto it = _chunks.find(file);
    if (it == _chunks.end()) return;
    _mix.FreeChunk(it->second);  // halts the channels playing it first
    _chunks.erase(it);
}

// Takes the lowest idle channel, or doubles the channels when all are busy: with 16 in use it
// grows to 32 and returns 16, the first new one. At 64, or if the mixer adds none, it returns -1.
int SdlAudioEngine::freeChannel() {
    int n = static_cast<int>(_channelIds.size());
    for (int ch = 0; ch < n; ++ch)
        if (_mix.Playing(ch) == 0) return ch;  // a paused channel still counts as playing
    if (n >= kMaxChannels) return -1;
    int grown = _mix.AllocateChannels(std::min(n * 2, kMaxChannels));
    _channelIds.resize(static_cast<std::size_t>(grown), 0);
    _channelGains.resize(static_cast<std::size_t>(grown), 1.0f);
    return grown > n ? n : -1;
}

unsigned int SdlAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                        float gain) {
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return kInvalidEffectId;
    if (pitch != 1.0f) logOnce("sound:pitch", "audio: pitch changes are not supported; playing at normal pitch");
    int ch = freeChannel();
    if (ch < 0) {
        logOnce("sound:channels", "audio: more than %d effects at once; dropping \"%s\"", kMaxChannels, file.c_str());
        return kInvalidEffectId;
    }
    // Volume and panning are set before the channel starts so no sample plays at the old ones.
    _channelGains[static_cast<std::size_t>(ch)] = clamp(gain, 0.0f, 1.0f);
    applyChannelVolume(ch);
    float p = clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0 gives 255/255, 0.5 gives 128/255 and -1 gives 255/0.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    _mix.SetPanning(ch, left, right);  // 255/255 removes the panning left by the channel's last effect
    if (_mix.PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        logOnce("sound:" + file, "cannot play \"%s\": %s", file.c_str(), Mix_GetError());
        return kInvalidEffectId;
    }
    unsigned int id = _nextId++;
    // Steps over the invalid id when the counter reaches it, so a started effect is not mistaken
    // for a failure.
    if (_nextId == kInvalidEffectId) ++_nextId;
    // Replacing the channel's id makes the previous effect's handle stale; channelOf no longer
    // finds it.
    _channelIds[static_cast<std::size_t>(ch)] = id;
    return id;
}

// Ids are not cleared when an effect ends, so a match counts only while its channel is still
// playing or paused. Pause, resume and stop rely on the -1 to ignore finished effects.
int SdlAudioEngine::channelOf(unsigned int id) const {
    if (id == kInvalidEffectId) return -1;
    for (std::size_t ch = 0; ch < _channelIds.size(); ++ch)
        if (_channelIds[ch] == id) return _mix.Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
    return -1;
}

bool SdlAudioEngine::isEffectPaused(unsigned int id) const {
    int ch = channelOf(id);
    return ch >= 0 && _mix.Paused(ch) != 0;
}

void SdlAudioEngine::pauseEffect(unsigned int id) {
    if (int ch = channelOf(id); ch >= 0) _mix.Pause(ch);
}

void SdlAudioEngine::resumeEffect(unsigned int id) {
    if (int ch = channelOf(id); ch >= 0) _mix.Resume(ch);
}

void SdlAudioEngine::stopEffect(unsigned int id) {
    if (int ch = channelOf(id); ch >= 0) _mix.HaltChannel(ch);
}

void SdlAudioEngine::pauseAllEffects() { _mix.Pause(-1); }
// Channel -1 addresses them all, so this also resumes effects that were paused one by one.
void SdlAudioEngine::resumeAllEffects() { _mix.Resume(-1); }
void SdlAudioEngine::stopAllEffects() { _mix.HaltChannel(-1); }

void SdlAudioEngine::applyChannelVolume(int channel) {
    // The master volume and the effect's own gain multiply: 0.5 and 0.5 make 0.25, which is 32 of
    // 128.
    _mix.Volume(channel, mixerVolume(_effectsVolume * _channelGains[static_cast<std::size_t>(channel)]));
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clamp(volume, 0.0f, 1.0f);
    // Gains are stored apart from the master volume, so raising it again after 0 brings back each
    // effect's own level.
    for (std::size_t ch = 0; ch < _channelIds.size(); ++ch) applyChannelVolume(static_cast<int>(ch));
}

}  // namespace engine
