// The generated sounds as a player hears them, decoded from the files the game plays: every
// effect within a few dB of its family's loudness target (so none is more than 6 dB louder than
// the rest of its family), the interface's clicks below the board's pops, and two tunes of a
// minute or more that vary as they go and join their loops without a click.
#include "engine/platform/sdl/internal/MixerLibrary.h"
#include "tools/contentgen/Loudness.h"
#include "tools/contentgen/SoundFamilies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace contentgen;

const std::string kRoot = GLEAMORA_GENERATED_CONTENT;
constexpr int kRate = 44100;

class SoundLoudness : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Decoding needs an opened mixer, not a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        mix = engine::MixerLibrary::get();
        ASSERT_NE(mix, nullptr);
        mix->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        ASSERT_EQ(mix->OpenAudio(kRate, AUDIO_F32SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        if (mix) {
            mix->CloseAudio();
            mix->Quit();
        }
        SDL_Quit();
    }

    /// The decoded file, one channel (the effects are mono, written to both).
    static std::vector<float> decode(const std::string& file, int channel = 0) {
        std::vector<float> out;
        Mix_Chunk* chunk = mix->LoadWAV((kRoot + "/" + file).c_str());
        if (!chunk) {
            ADD_FAILURE() << file << ": " << Mix_GetError();
            return out;
        }
        const auto* data = reinterpret_cast<const float*>(chunk->abuf);
        const std::size_t frames = chunk->alen / (2 * sizeof(float));
        out.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) out[i] = data[2 * i + channel];
        mix->FreeChunk(chunk);
        return out;
    }

    static inline const engine::MixerFunctions* mix = nullptr;

    static std::vector<std::string> manifestSounds(const std::string& extension) {
        std::vector<std::string> sounds;
        std::ifstream in(kRoot + "/contentgen-manifest.txt");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("sound ", 0) == 0 && line.size() > extension.size() &&
                line.compare(line.size() - extension.size(), extension.size(), extension) == 0)
                sounds.push_back(line.substr(6));
        return sounds;
    }
};

TEST_F(SoundLoudness, EveryEffectIsNearItsFamilysTarget) {
    const std::vector<std::string> effects = manifestSounds(".mp3");
    ASSERT_EQ(effects.size(), 58u);
    const char* names[3] = {"board", "fanfare", "interface"};
    std::map<SoundFamily, std::vector<double>> byFamily;
    for (const std::string& file : effects) {
        const std::string name = file.substr(file.rfind('/') + 1);
        const SoundFamily family = soundFamily(name);
        const double loudness = maxMomentaryLoudness(decode(file), kRate);
        byFamily[family].push_back(loudness);
        std::printf("%-10s %-26s %6.1f LUFS\n", names[static_cast<int>(family)], name.c_str(), loudness);
        EXPECT_NEAR(loudness, familyTarget(family), 3.0) << name << " is off its family's target";
    }
    for (const auto& [family, values] : byFamily) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        std::printf("%-10s %zu effects, %.1f to %.1f LUFS (spread %.1f dB)\n", names[static_cast<int>(family)],
                    values.size(), *low, *high, *high - *low);
        EXPECT_LE(*high - *low, 6.0) << names[static_cast<int>(family)] << ": the loudest and the quietest differ by "
                                     << *high - *low << " dB";
    }
    ASSERT_FALSE(byFamily[SoundFamily::Interface].empty());
    ASSERT_FALSE(byFamily[SoundFamily::Board].empty());
    const double loudestClick =
        *std::max_element(byFamily[SoundFamily::Interface].begin(), byFamily[SoundFamily::Interface].end());
    const double quietestPop = *std::min_element(byFamily[SoundFamily::Board].begin(), byFamily[SoundFamily::Board].end());
    EXPECT_LT(loudestClick, quietestPop) << "a click is quieter than every pop and blast";
}

TEST_F(SoundLoudness, TunesLastAMinuteVaryAndLoopWithoutAClick) {
    const std::vector<std::string> tunes = manifestSounds(".ogg");
    ASSERT_EQ(tunes.size(), 2u);
    for (const std::string& file : tunes) {
        for (int channel = 0; channel < 2; ++channel) {
            const std::vector<float> s = decode(file, channel);
            ASSERT_GT(s.size(), 1000u) << file;
            const double seconds = static_cast<double>(s.size()) / kRate;
            EXPECT_GE(seconds, 60.0) << file;

            // The step from the last sample to the first (the loop's join) is no larger than the
            // steps the tune takes anyway: a click would stand far out of them.
            std::vector<float> steps(s.size() - 1);
            for (std::size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::abs(s[i] - s[i - 1]);
            std::vector<float> sorted = steps;
            const std::size_t at = sorted.size() * 999 / 1000;
            std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
            const float usual = sorted[at];
            const float join = std::abs(s.front() - s.back());
            EXPECT_LE(join, usual) << file << " channel " << channel << ": the loop joins with a step of " << join
                                   << ", the tune's 99.9th percentile step is " << usual;

            std::printf("%s channel %d: %.1f s, loop join step %.4f, 99.9th percentile step %.4f\n", file.c_str(),
                        channel, seconds, join, usual);
            // Variation: the tune's quarters are not copies of each other.
            const std::size_t quarter = s.size() / 4;
            for (int q = 1; q < 4; ++q) {
                double dot = 0, a2 = 0, b2 = 0;
                for (std::size_t i = 0; i < quarter; ++i) {
                    const double a = s[i], b = s[q * quarter + i];
                    dot += a * b;
                    a2 += a * a;
                    b2 += b * b;
                }
                const double correlation = dot / std::sqrt(a2 * b2 + 1e-12);
                std::printf("  quarter %d against the first: correlation %.2f\n", q + 1, correlation);
                EXPECT_LT(correlation, 0.8) << file << ": quarter " << q + 1 << " repeats the first";
            }
        }
    }
}

}  // namespace
