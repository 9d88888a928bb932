// The SDL_mixer back end on the dummy audio driver: it opens without a sound device, plays
// generated tones as effects and music (WAV, and the game's own formats, Ogg music and MP3
// effects), and reports a missing file; without SDL_mixer it says so once and opens nothing.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "engine/platform/sdl/internal/MixerLibrary.h"
#include "tests/engine/support/EnvVar.h"
#include "tests/engine/support/TempDir.h"
#include "tests/engine_sdl/support/ToneFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>


namespace {

using engine::AudioEngine;
using engine::SdlAudioEngine;

class SdlAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoots_ = engine::FileUtils::getInstance().getContentRoots();
        savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        ASSERT_TRUE(testsupport::writeToneWav(dir_.file("tone.wav"), 2.0));
        engine::FileUtils::getInstance().setContentRoots({dir_.path()});
        audio_ = SdlAudioEngine::open();
        ASSERT_NE(audio_, nullptr) << "the dummy audio driver did not open";
    }
    void TearDown() override {
        audio_.reset();
        engine::FileUtils::getInstance().setContentRoots(savedRoots_);
        engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
    }

    testsupport::EnvVar driver_{"SDL_AUDIODRIVER", "dummy"};
    testsupport::TempDir dir_;
    std::vector<std::string> savedRoots_, savedPaths_;
    std::unique_ptr<SdlAudioEngine> audio_;
};

TEST_F(SdlAudioEngineTest, EffectsPlayPauseAndStopByTheirIds) {
    audio_->preloadEffect("tone.wav");
    unsigned a = audio_->playEffect("tone.wav", true, 1.0f, -1.0f, 0.5f);
    unsigned b = audio_->playEffect("tone.wav");
    ASSERT_NE(a, AudioEngine::kInvalidEffectId);
    ASSERT_NE(b, AudioEngine::kInvalidEffectId);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio_->isEffectPlaying(a));
    audio_->pauseEffect(a);
    EXPECT_TRUE(audio_->isEffectPaused(a));
    EXPECT_FALSE(audio_->isEffectPaused(b));
    audio_->resumeEffect(a);
    EXPECT_FALSE(audio_->isEffectPaused(a));
    audio_->stopEffect(a);
    EXPECT_FALSE(audio_->isEffectPlaying(a));
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    audio_->pauseAllEffects();
    EXPECT_TRUE(audio_->isEffectPaused(b));
    audio_->stopAllEffects();
    EXPECT_FALSE(audio_->isEffectPlaying(b));
}

TEST_F(SdlAudioEngineTest, MoreEffectsThanChannelsStillPlay) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio_->playEffect("tone.wav", true));
    for (unsigned id : ids) EXPECT_TRUE(audio_->isEffectPlaying(id)) << id;
}

TEST_F(SdlAudioEngineTest, MusicPausesAndResumes) {
    audio_->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio_->isBackgroundMusicPaused());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->setBackgroundMusicVolume(0.7f);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.7f);
    audio_->stopBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, PlaysOggMusicAndMp3AndOggEffects) {
    std::filesystem::create_directories(dir_.file("music"));
    ASSERT_TRUE(testsupport::writeToneOgg(dir_.file("music/tune.ogg"), 1.0));
    ASSERT_TRUE(testsupport::writeToneMp3(dir_.file("music/pop.mp3"), 1.0));
    engine::FileUtils::getInstance().setSearchPaths({"music"});
    engine::resetLogOnceForTesting();
    testing::internal::CaptureStderr();
    audio_->preloadBackgroundMusic("tune.ogg");
    audio_->playBackgroundMusic("tune.ogg", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    unsigned mp3 = audio_->playEffect("pop.mp3");
    unsigned ogg = audio_->playEffect("tune.ogg");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(audio_->isEffectPlaying(mp3)) << err;
    EXPECT_TRUE(audio_->isEffectPlaying(ogg)) << err;
    EXPECT_EQ(err, "");
}

TEST_F(SdlAudioEngineTest, AMissingFilePlaysNothingAndIsNamedOnce) {
    engine::resetLogOnceForTesting();
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio_->playEffect("nothing here.mp3"), AudioEngine::kInvalidEffectId);
    EXPECT_EQ(audio_->playEffect("nothing here.mp3"), AudioEngine::kInvalidEffectId);
    audio_->playBackgroundMusic("music/none.ogg", true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"nothing here.mp3\""), std::string::npos) << err;
    EXPECT_EQ(err.find("nothing here"), err.rfind("nothing here")) << err;
    EXPECT_NE(err.find("\"music/none.ogg\""), std::string::npos) << err;
}

// What was decoded shows once the file is gone: a decoded effect still plays, one that waits does not.
TEST_F(SdlAudioEngineTest, ADeferredPreloadDecodesWhenItsTurnComesOrWhenPlayed) {
    audio_->setPreloadDeferred(true);
    ASSERT_TRUE(testsupport::writeToneWav(dir_.file("later.wav"), 0.5));
    audio_->preloadEffect("tone.wav");
    audio_->preloadEffect("later.wav");
    EXPECT_TRUE(audio_->preloadNextWaiting());  // tone.wav
    std::filesystem::remove(dir_.file("tone.wav"));
    std::filesystem::remove(dir_.file("later.wav"));
    EXPECT_NE(audio_->playEffect("tone.wav"), AudioEngine::kInvalidEffectId) << "decoded in its turn";
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio_->playEffect("later.wav"), AudioEngine::kInvalidEffectId) << "still waiting when its file went";
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(audio_->preloadNextWaiting());
    EXPECT_FALSE(audio_->preloadNextWaiting()) << "none left";
}

TEST_F(SdlAudioEngineTest, APreloadThatIsNotDeferredDecodesAtOnce) {
    audio_->preloadEffect("tone.wav");
    std::filesystem::remove(dir_.file("tone.wav"));
    EXPECT_NE(audio_->playEffect("tone.wav"), AudioEngine::kInvalidEffectId);
    EXPECT_FALSE(audio_->preloadNextWaiting());
}

}  // namespace

namespace {

// Without a sound device the game says so in one line and nothing else reaches the terminal: a
// driver that does not exist fails for sure; ALSA, where this machine has no card, fails with
// several lines of its own library that must not show (where a card is there, it simply opens).
TEST(SdlAudioEngineNoDevice, OneLineSaysTheGameRunsSilent) {
    for (const char* driver : {"no-such-driver", "alsa"}) {
        testsupport::EnvVar env{"SDL_AUDIODRIVER", driver};
        testing::internal::CaptureStderr();
        std::unique_ptr<SdlAudioEngine> audio = SdlAudioEngine::open();
        const std::string err = testing::internal::GetCapturedStderr();
        if (audio) {
            EXPECT_EQ(std::string(driver), "alsa") << "a driver that does not exist cannot open";
            continue;
        }
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << driver << ":\n" << err;
        EXPECT_NE(err.find("no sound device"), std::string::npos) << err;
        EXPECT_NE(err.find("the game runs silent"), std::string::npos) << err;
    }
}

// SDL_mixer is loaded when sound is first opened; a library that is not there, or is not SDL_mixer,
// is reported once, and open() gives nothing, so the game keeps its silent audio engine.
TEST(SdlAudioEngineWithoutMixer, SaysSoOnceAndOpensNothing) {
    testsupport::EnvVar driver{"SDL_AUDIODRIVER", "dummy"};
    const struct {
        const char* soname;
        const char* why;
    } cases[] = {
        {"libgleamora-no-such-mixer.so.0", "libgleamora-no-such-mixer.so.0"},
        {"libSDL2-2.0.so.0", "no function Mix_Init"},  // a library, but not the mixer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        engine::MixerLibrary::useSonameForTesting(c.soname);
        ::testing::internal::CaptureStderr();
        std::unique_ptr<SdlAudioEngine> first = SdlAudioEngine::open();
        std::unique_ptr<SdlAudioEngine> second = SdlAudioEngine::open();
        const std::string said = ::testing::internal::GetCapturedStderr();
        engine::MixerLibrary::useSonameForTesting("");
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(second, nullptr);
        const std::string line = std::string("cannot load ") + c.soname;
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "said more than once:\n" << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
        EXPECT_NE(said.find("the game runs silent"), std::string::npos) << said;
    }
    // The usual library loads again afterwards and plays.
    std::unique_ptr<SdlAudioEngine> audio = SdlAudioEngine::open();
    ASSERT_NE(audio, nullptr);
}

}  // namespace
