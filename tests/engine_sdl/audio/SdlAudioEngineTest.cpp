// The SDL_mixer back end on the dummy audio driver: it opens without a sound device, plays a
// generated WAV as an effect and as music, and reports a missing file.
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "tests/engine/support/EnvVar.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

using engine::AudioEngine;
using engine::SdlAudioEngine;

// Runs the audio engine on SDL's dummy driver with a sound file made on the spot, so neither a
// sound card nor a stored asset is needed. The small writers put numbers low byte first, as a WAV
// file wants them, and build a tone in a temporary folder. The fixture makes that folder the only
// content root before it opens the engine, then puts the old roots back. The cases ask the engine
// for its state right after each call, well within the tone's two seconds.
void put16(std::ofstream& out, std::uint16_t v) { out.put(char(v & 0xff)).put(char(v >> 8)); }
// Low half first, so 22050 (0x5622) is written as the bytes 22 56 00 00.
void put32(std::ofstream& out, std::uint32_t v) { put16(out, std::uint16_t(v & 0xffff)); put16(out, std::uint16_t(v >> 16)); }

/// Two seconds of a 440 Hz tone, mono 16-bit PCM at 22050 Hz.
void writeToneWav(const std::string& path) {
    const std::uint32_t rate = 22050, samples = rate * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header plus 44100 samples of 2
    // bytes, 88236 in all.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // Length of the format block that follows: the six fields up to the sample width take 16
    // bytes.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second: one channel of 2 bytes at 22050 Hz makes 44100. The next two fields are
    // the bytes per sample frame and the bits per sample, and must agree with it.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    // The peak of 8000 is well inside the 16-bit range. Each value is made signed first and then
    // unsigned, so the negative half of the wave keeps its two's complement bits.
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(out, std::uint16_t(std::int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
}

class SdlAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The content roots belong to a shared object that outlives this fixture, so they are
        // saved for TearDown to restore.
        savedRoots_ = engine::FileUtils::getInstance().getContentRoots();
        writeToneWav(dir_.file("tone.wav"));
        engine::FileUtils::getInstance().setContentRoots({dir_.path()});
        audio_ = SdlAudioEngine::open();
        ASSERT_NE(audio_, nullptr) << "the dummy audio driver did not open";
    }
    void TearDown() override {
        // The engine is closed while the temporary folder and the driver variable still exist;
        // both go later, with the fixture's members. If opening failed, the pointer is null and
        // this does nothing.
        audio_.reset();
        engine::FileUtils::getInstance().setContentRoots(savedRoots_);
    }

    // Set when the fixture is constructed, thus before SetUp opens the engine, which is when SDL
    // picks its driver.
    testsupport::EnvVar driver_{"SDL_AUDIODRIVER", "dummy"};
    testsupport::TempDir dir_;
    std::vector<std::string> savedRoots_;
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
    // Pausing and stopping by id must leave the other sound alone, though both play the same file.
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
    // SDL_mixer has 8 mixing channels by default. All 40 ids must still be playing at the end, so
    // a new sound may not take the channel of an older one.
    for (int i = 0; i < 40; ++i) ids.push_back(audio_->playEffect("tone.wav", true));
    for (unsigned id : ids) EXPECT_TRUE(audio_->isEffectPlaying(id)) << id;
}

TEST_F(SdlAudioEngineTest, MusicPausesAndResumes) {
    audio_->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->pauseBackgroundMusic();
    // Paused music counts as not playing here, unlike in SDL_mixer, whose Mix_PlayingMusic still
    // reports paused music as playing.
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio_->isBackgroundMusicPaused());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->setBackgroundMusicVolume(0.7f);
    // SDL_mixer keeps volume in whole steps up to 128, and 0.7 falls between two of them (89.6),
    // so the value read back has to be the one given and not the mixer's.
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.7f);
    audio_->stopBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, AMissingFilePlaysNothingAndIsNamedOnce) {
    // Messages that are logged once are remembered across the whole run, so the memory is cleared
    // in case the same name was reported before.
    engine::resetLogOnceForTesting();
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio_->playEffect("nothing here.mp3"), AudioEngine::kInvalidEffectId);
    EXPECT_EQ(audio_->playEffect("nothing here.mp3"), AudioEngine::kInvalidEffectId);
    audio_->playBackgroundMusic("music/none.ogg", true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"nothing here.mp3\""), std::string::npos) << err;
    // The first and the last place the name occurs are the same, so two failed plays left one
    // message.
    EXPECT_EQ(err.find("nothing here"), err.rfind("nothing here")) << err;
    EXPECT_NE(err.find("\"music/none.ogg\""), std::string::npos) << err;
}

}  // namespace
