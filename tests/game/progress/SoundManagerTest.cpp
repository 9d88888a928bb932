// Music, effects and the two switches against the recording audio engine and a temporary store.
#include "game/progress/SoundManager.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/base/UserDefault.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using engine::AudioCall;
using engine::UserDefault;

// Drives the static SoundManager against an audio engine that records its calls and a settings
// store in a temporary directory, so a test can read back both what reached the engine and what
// was saved. SetUp installs the two; readWith then writes the switches to the store, has
// readSettings load them and empties the record, so later call counts start from zero. The
// switches are static members that outlive a test, which is why TearDown puts both back to true as
// it takes the engine and the store away.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = std::make_unique<engine::NullAudioEngine>();
        // The raw pointer is taken before the move, because the local unique_ptr gives no access
        // to the engine afterwards.
        audio = engine.get();
        engine::AudioEngine::setInstance(std::move(engine));
        store = &UserDefault::open(dir.file("save.db"));
    }
    void TearDown() override {
        engine::AudioEngine::setInstance(nullptr);
        UserDefault::destroyInstance();
        SoundManager::_bgMusicOn = true;
        SoundManager::_effectsOn = true;
    }
    void readWith(bool music, bool effects) {
        store->setBoolForKey("bgMusicOn", music);
        store->setBoolForKey("soundEffectsOn", effects);
        SoundManager::readSettings();
        // Cleared last, so that nothing readSettings makes the engine record is counted in the
        // test's own checks.
        audio->clearCalls();
    }

    testsupport::TempDir dir;
    engine::NullAudioEngine* audio = nullptr;
    UserDefault* store = nullptr;
};

TEST_F(SoundManagerTest, ReadSettingsDefaultsOnAndSetsBothVolumes) {
    // Both start as false, so the true values expected below can only come from readSettings
    // falling back to its defaults on an empty store.
    SoundManager::_bgMusicOn = false;
    SoundManager::_effectsOn = false;
    SoundManager::readSettings();
    EXPECT_TRUE(SoundManager::_bgMusicOn);
    EXPECT_TRUE(SoundManager::_effectsOn);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.7f);
    // A stored false must win over the default, and two differing values would reveal swapped
    // keys.
    readWith(false, true);
    EXPECT_FALSE(SoundManager::_bgMusicOn);
    EXPECT_TRUE(SoundManager::_effectsOn);
}

TEST_F(SoundManagerTest, TablesAndPreloadOrder) {
    EXPECT_STREQ(SoundManager::getEffectFileName(SoundEffect::all_collect), "all_collect.mp3");
    EXPECT_STREQ(SoundManager::getEffectFileName(SoundEffect::jewel), "jewel.mp3");
    EXPECT_STREQ(SoundManager::getEffectFileName(SoundEffect::tnt_bomb), "tnt bomb.mp3");
    EXPECT_STREQ(SoundManager::getEffectFileName(SoundEffect::sound_die_candy_6x6),
                 "sound_die_candy_6x6.mp3");
    // The table's indices run from 0 to 57, so 58 is the first value past the end and yields an
    // empty name, not a null pointer.
    EXPECT_STREQ(SoundManager::getEffectFileName(static_cast<SoundEffect>(58)), "");
    // A set drops duplicates: a file name entered in two slots would bring the size below 58.
    std::set<std::string> distinct;
    for (const char* file : SoundManager::szEffectFiles) {
        ASSERT_NE(file, nullptr);
        distinct.insert(file);
    }
    EXPECT_EQ(distinct.size(), 58u);

    SoundManager::preloadSounds();
    const auto& calls = audio->calls();
    // Two tunes and 58 effects make 60 calls, so the last effect sits at index 2 + 57 = 59.
    ASSERT_EQ(calls.size(), 60u);
    EXPECT_EQ(calls[0], (AudioCall{"preloadBackgroundMusic", "music/mainscene.ogg", {}}));
    EXPECT_EQ(calls[1], (AudioCall{"preloadBackgroundMusic", "music/playscene.ogg", {}}));
    EXPECT_EQ(calls[2], (AudioCall{"preloadEffect", "all_collect.mp3", {}}));
    EXPECT_EQ(calls[59], (AudioCall{"preloadEffect", "sound_die_candy_6x6.mp3", {}}));
}

TEST_F(SoundManagerTest, MusicSwitchedOffLoadsTheTunePausedAndSwitchingOnResumesIt) {
    readWith(false, true);
    // The tune is loaded even with music off, then held paused; that lets the toggle below start
    // it without another playBgMusic.
    SoundManager::playBgMusic(MusicKind::MainScene);
    EXPECT_EQ(audio->currentMusic(), "music/mainscene.ogg");
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());

    SoundManager::resumeBgMusic();  // back from the background with music off: still silent
    EXPECT_TRUE(audio->isBackgroundMusicPaused());

    SoundManager::toggleBgMusicOn();
    EXPECT_TRUE(SoundManager::_bgMusicOn);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The fallback passed to getBoolForKey is the opposite of the expected value, so a key that
    // was never written fails the check.
    EXPECT_TRUE(store->getBoolForKey("bgMusicOn", false));

    SoundManager::toggleBgMusicOn();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(store->getBoolForKey("bgMusicOn", true));
}

TEST_F(SoundManagerTest, PauseAlwaysPausesResumeOnlyWithMusicOn) {
    readWith(true, true);
    SoundManager::playBgMusic(MusicKind::PlayScene);
    EXPECT_EQ(audio->currentMusic(), "music/playscene.ogg");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    SoundManager::pauseBgMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    SoundManager::resumeBgMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    SoundManager::setBgMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
}

TEST_F(SoundManagerTest, EffectsPlayOnceOnlyWhileOnAndInTheTable) {
    readWith(true, true);
    SoundManager::playEffectSound(SoundEffect::coin);
    ASSERT_EQ(audio->calls().size(), 1u);
    EXPECT_EQ(audio->calls()[0], (AudioCall{"playEffect", "coin.mp3", {0, 1.0f, 0.0f, 1.0f}}));
    audio->clearCalls();
    // 58 and -1 lie just outside either end of the table; neither may reach the engine.
    SoundManager::playEffectSound(static_cast<SoundEffect>(58));
    SoundManager::playEffectSound(static_cast<SoundEffect>(-1));
    EXPECT_EQ(audio->calls().size(), 0u);

    readWith(true, false);
    SoundManager::playEffectSound(SoundEffect::coin);
    EXPECT_EQ(audio->countCalls("playEffect"), 0u);
}

TEST_F(SoundManagerTest, SwitchingEffectsOffStopsThemAndRewritesBothKeys) {
    readWith(false, true);
    SoundManager::playEffectSound(SoundEffect::bonustime);
    EXPECT_EQ(audio->activeEffects().size(), 1u);
    store->setBoolForKey("bgMusicOn", true);  // differs from the switch in memory

    // The store now says true for music while the switch in memory says false. Toggling the
    // effects saves both switches from memory, so the stored music value falls back to false.
    SoundManager::toggleEffectsOn();
    EXPECT_FALSE(SoundManager::_effectsOn);
    EXPECT_TRUE(audio->activeEffects().empty());
    EXPECT_FALSE(store->getBoolForKey("soundEffectsOn", true));
    EXPECT_FALSE(store->getBoolForKey("bgMusicOn", true));  // both written together

    SoundManager::toggleEffectsOn();  // on again: nothing plays until asked
    EXPECT_TRUE(audio->activeEffects().empty());
    // The single call is the bonustime effect from the start of the test, as the record has not
    // been cleared since.
    EXPECT_EQ(audio->countCalls("playEffect"), 1u);
    EXPECT_TRUE(store->getBoolForKey("soundEffectsOn", false));
}

}  // namespace
