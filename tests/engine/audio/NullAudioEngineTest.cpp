// The recording audio engine: what was asked for, in order, and the state a player would hear.
#include "engine/audio/NullAudioEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioCall;
using engine::AudioEngine;
using engine::NullAudioEngine;

// Checks the audio engine that records calls instead of making sound. The tests look at two
// things: the bounded history of calls with their arguments, and the state those calls leave
// behind, such as current music, active effects and volumes. The last test covers the shared
// instance, which falls back to this engine when none is set.
TEST(NullAudioEngine, RecordsEveryCallWithItsArguments) {
    NullAudioEngine audio;
    audio.preloadBackgroundMusic("music/mainscene.ogg");
    audio.playBackgroundMusic("music/mainscene.ogg", true);
    audio.setBackgroundMusicVolume(0.7f);
    unsigned id = audio.playEffect("tnt bomb.mp3", false, 1.0f, -0.5f, 0.25f);
    audio.stopEffect(id);
    // Arguments are stored as floats: flags become 1 or 0, and the effect id is converted too.
    // Calls that name no file record an empty one.
    const std::vector<AudioCall> expected = {
        {"preloadBackgroundMusic", "music/mainscene.ogg", {}},
        {"playBackgroundMusic", "music/mainscene.ogg", {1}},
        {"setBackgroundMusicVolume", "", {0.7f}},
        {"playEffect", "tnt bomb.mp3", {0, 1.0f, -0.5f, 0.25f}},
        {"stopEffect", "", {static_cast<float>(id)}},
    };
    EXPECT_EQ(audio.calls(), expected);
    EXPECT_EQ(audio.countCalls("playEffect"), 1u);
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

// Thousands of headless levels in one process must not grow the history or the effects without end.
TEST(NullAudioEngine, KeepsTheLatestCallsAndABoundedSetOfEffects) {
    NullAudioEngine audio;
    const unsigned ticking = audio.playEffect("timebomb_ticking.mp3", true);
    // Three times the limit, so the history must overflow, and the looping effect's own call is
    // pushed out of it.
    const std::size_t played = 3 * NullAudioEngine::kDefaultHistoryLimit;
    unsigned last = 0;
    for (std::size_t i = 0; i < played; ++i) last = audio.playEffect(i % 2 ? "ice.mp3" : "jewel.mp3");
    const std::vector<AudioCall> calls = audio.calls();
    ASSERT_EQ(calls.size(), NullAudioEngine::kDefaultHistoryLimit);
    // The last index is played - 1, so an even total ends on an odd index, which plays ice.mp3.
    EXPECT_EQ(calls.back().file, played % 2 ? "jewel.mp3" : "ice.mp3") << "the newest call is kept";
    EXPECT_EQ(audio.countCalls("playEffect"), NullAudioEngine::kDefaultHistoryLimit);
    EXPECT_EQ(audio.activeEffects().size(), NullAudioEngine::kMaxActiveEffects);
    // This effect is the oldest of all, so dropping purely by age would have removed it first.
    EXPECT_EQ(audio.activeEffects().count(ticking), 1u) << "a looping effect outlives the short ones";
    EXPECT_EQ(audio.activeEffects().count(last), 1u);

    audio.setHistoryLimit(3);
    audio.stopAllEffects();
    audio.playEffect("coin.mp3");
    ASSERT_EQ(audio.calls().size(), 3u);
    // Slot 0 still holds an older call: lowering the limit keeps the newest entries, in order.
    EXPECT_EQ(audio.calls()[1], (AudioCall{"stopAllEffects", "", {}}));
    EXPECT_EQ(audio.calls()[2].file, "coin.mp3");
}

TEST(NullAudioEngine, MusicPausedRightAfterStartingStaysLoadedForResume) {
    NullAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();  // nothing loaded: nothing to pause
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    audio.playBackgroundMusic("music/playscene.ogg", true);
    audio.pauseBackgroundMusic();
    // Paused and stopped music both report as not playing; only paused music keeps its file name
    // and loop flag for a resume.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(audio.currentMusic(), "music/playscene.ogg");
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isMusicLooping());
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(NullAudioEngine, EffectsHaveDistinctIdsAndStopAlone) {
    NullAudioEngine audio;
    unsigned a = audio.playEffect("ice.mp3");
    unsigned b = audio.playEffect("timebomb_ticking.mp3", true);
    // The same file played twice gives two separate effects, each with its own id.
    unsigned c = audio.playEffect("ice.mp3");
    EXPECT_NE(a, AudioEngine::kInvalidEffectId);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    audio.pauseEffect(b);
    EXPECT_TRUE(audio.activeEffects().at(b).paused);
    EXPECT_TRUE(audio.activeEffects().at(b).loop);
    // Resuming all also lifts a pause that was set on a single effect.
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.activeEffects().at(b).paused);
    audio.stopEffect(a);
    EXPECT_EQ(audio.activeEffects().count(a), 0u);
    EXPECT_EQ(audio.activeEffects().size(), 2u);
    // Unloading a file stops the effects still playing from it. Here that is the second ice.mp3,
    // which leaves only the looping one.
    audio.unloadEffect("ice.mp3");
    EXPECT_EQ(audio.activeEffects().size(), 1u);
    audio.stopAllEffects();
    EXPECT_TRUE(audio.activeEffects().empty());
    audio.stopEffect(12345);  // an unknown id does nothing
}

TEST(NullAudioEngine, VolumesAreClampedToZeroToOne) {
    NullAudioEngine audio;
    audio.setEffectsVolume(1.5f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setBackgroundMusicVolume(-0.2f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
}

TEST(AudioEngine, DefaultsToTheNullEngineAndCanBeReplaced) {
    // Passing null brings back the default engine, whatever an earlier test had installed.
    AudioEngine::setInstance(nullptr);
    auto* null = dynamic_cast<NullAudioEngine*>(&AudioEngine::getInstance());
    ASSERT_NE(null, nullptr);
    auto mine = std::make_unique<NullAudioEngine>();
    // Ownership moves into the shared instance on the next line, so a plain pointer is kept to
    // inspect the calls.
    NullAudioEngine* raw = mine.get();
    AudioEngine::setInstance(std::move(mine));
    AudioEngine::getInstance().playEffect("coin.mp3");
    EXPECT_EQ(raw->countCalls("playEffect"), 1u);
    AudioEngine::setInstance(nullptr);
    EXPECT_NE(&AudioEngine::getInstance(), static_cast<AudioEngine*>(raw));
}

}  // namespace
