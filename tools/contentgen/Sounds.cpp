// The game's sound effects (MP3) and background tunes (Ogg Vorbis), synthesised and encoded.
#include "tools/contentgen/Sounds.h"

#include "tools/contentgen/Encoders.h"
#include "tools/contentgen/Loudness.h"
#include "tools/contentgen/SoundFamilies.h"
#include "tools/contentgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace contentgen {

namespace {

using W = Wave;

// A rising or falling run of bell notes.
void arpeggio(Track& t, double t0, double step, std::initializer_list<double> notes, double amp, double len = 0.5) {
    // Notes start `step` apart but last `len`, so they normally overlap and ring together. For
    // all_collect the five notes start at 0, 0.08, 0.16, 0.24 and 0.32 s and last 0.6 s, so the
    // final one ends at 0.92 s, inside the effect's one second. Check that sum when adding notes.
    double at = t0;
    for (double n : notes) {
        t.bell(at, len, midiHz(n), amp);
        at += step;
    }
}

// A brassy chord: saw voices through a soft attack.
void brass(Track& t, double t0, double dur, std::initializer_list<double> notes, double amp) {
    // Each note is two voices: a saw, and a square at 40 percent of its level tuned 0.3 percent
    // higher, so that they beat slowly against each other (at 440 Hz about 1.3 times a second).
    // Levels add up over the notes, which is why four-note chords are called with about 0.14 and
    // the single notes of clear.mp3 with 0.2.
    for (double n : notes) {
        t.tone(t0, dur, midiHz(n), midiHz(n), W::Saw, amp, 0.03, dur * 0.8);
        t.tone(t0, dur, midiHz(n) * 1.003, midiHz(n) * 1.003, W::Square, amp * 0.4, 0.03, dur * 0.8);
    }
}

// A sine that drops from 1.8 to 0.7 times `f` within 0.09 s, with a 0.02 s burst of noise at 35
// percent of the level as its onset. The jewel's 700 thus slides from 1260 to 490 Hz.
void pop(Track& t, double t0, double f, double amp) {
    t.tone(t0, 0.09, f * 1.8, f * 0.7, W::Sine, amp, 0.001, 0.03);
    t.noise(t0, 0.02, amp * 0.35, 6000, 800, 0.0005, 0.006);
}

// `file` is more than a name: it also selects the loudness family, so renaming an effect without
// updating soundFamily silently makes it a board sound. `seconds` is the length of the track that
// `make` draws into, so the parts should fit inside it. `make` is a plain function pointer, so the
// lambdas in the table cannot capture anything.
struct Effect {
    const char* file;
    double seconds;
    void (*make)(Track&);
};

// Index = the game's sound-effect number.
const Effect kEffects[] = {
    {"all_collect.mp3", 1.0, [](Track& t) { arpeggio(t, 0, 0.08, {72, 76, 79, 84, 88}, 0.5, 0.6); }},
    {"firework3.mp3", 1.4, [](Track& t) {
         // The rise and the burst meet at 0.45 s: hiss and whistle both end there, and the bang
         // starts at that moment. Move one and the others have to follow. The crackle runs from
         // 0.55 to 1.35 s, just short of the end.
         t.noise(0, 0.45, 0.3, 3000, 400, 0.3, 0);
         t.tone(0, 0.45, 500, 1800, W::Sine, 0.12, 0.05);
         t.noise(0.45, 0.5, 0.9, 2500, 60, 0.001, 0.12);
         t.crackle(0.55, 0.8, 0.5, 40, 7000);
     }},
    {"ribbonpop.mp3", 0.7, [](Track& t) { pop(t, 0, 600, 0.8); t.noise(0.05, 0.5, 0.3, 5000, 1500, 0.01, 0.15); }},
    {"awesome.mp3", 1.2, [](Track& t) {
         arpeggio(t, 0, 0.1, {67, 72, 76, 79}, 0.45, 0.9);
         brass(t, 0.4, 0.7, {72, 76, 79}, 0.12);
         t.crackle(0.4, 0.7, 0.15, 20, 9000);
     }},
    {"great.mp3", 0.9, [](Track& t) { arpeggio(t, 0, 0.12, {76, 84}, 0.55, 0.75); brass(t, 0.12, 0.6, {72, 79}, 0.1); }},
    {"shell.mp3", 0.5, [](Track& t) {
         t.tone(0, 0.08, 900, 500, W::Triangle, 0.7, 0.001, 0.02);
         t.tone(0.12, 0.1, 700, 380, W::Triangle, 0.6, 0.001, 0.025);
         t.noise(0, 0.05, 0.3, 4000, 1000, 0.0005, 0.01);
     }},
    {"bonustime.mp3", 1.4, [](Track& t) {
         t.tone(0, 0.6, 200, 1200, W::Saw, 0.15, 0.05);
         // Filtering in the middle is deliberate: it dulls the saw sweep already in the track,
         // while the bells added afterwards keep their brightness. Moved to the end, it would
         // muffle them as well.
         t.lowPass(3000);
         arpeggio(t, 0.5, 0.07, {72, 76, 79, 84, 88, 91}, 0.4, 0.6);
     }},
    {"ice.mp3", 0.8, [](Track& t) {
         t.crackle(0, 0.6, 0.9, 70, 9000);
         t.noise(0, 0.25, 0.15, 9000, 3000, 0.001, 0.08);
     }},
    {"shuffler.mp3", 1.1, [](Track& t) {
         t.noise(0, 1.0, 0.35, 2500, 300, 0.2, 0);
         t.tone(0, 1.0, 300, 900, W::Triangle, 0.1, 0.2);
         for (int k = 0; k < 8; ++k)
             t.tone(0.1 + k * 0.1, 0.03, 1800 + k * 120, 1500, W::Sine, 0.25, 0.001, 0.01);
     }},
    {"brilliant.mp3", 1.3, [](Track& t) {
         arpeggio(t, 0, 0.06, {79, 83, 86, 91, 95, 98}, 0.35, 0.8);
         brass(t, 0.35, 0.8, {67, 71, 74, 79}, 0.08);
     }},
    {"ice_destroy.mp3", 0.9, [](Track& t) {
         t.noise(0, 0.3, 0.7, 9000, 1500, 0.001, 0.08);
         for (int k = 0; k < 7; ++k)
             t.bell(0.01 + k * 0.03, 0.4, 2000 + k * 523, 0.12, 1.41, 1.0);
         t.crackle(0.05, 0.6, 0.3, 30, 8000);
     }},
    {"silvercups.mp3", 0.9, [](Track& t) {
         t.bell(0, 0.8, 1318, 0.5, 2.76, 1.2);
         t.bell(0.09, 0.7, 1760, 0.4, 2.76, 1.2);
     }},
    {"brooch.mp3", 0.8, [](Track& t) { t.bell(0, 0.7, 2093, 0.5, 3.01, 1.5); t.bell(0.07, 0.6, 2637, 0.3, 3.01, 1.5); }},
    {"item_hammer.mp3", 0.8, [](Track& t) {
         t.kick(0, 0.9, 160, 50, 0.35);
         t.noise(0, 0.06, 0.6, 3000, 200, 0.0005, 0.02);
         t.bell(0.01, 0.5, 620, 0.25, 2.3, 3.0);
     }},
    {"sinker.mp3", 0.9, [](Track& t) {
         t.tone(0, 0.7, 700, 160, W::Sine, 0.6, 0.01, 0.3);
         for (int k = 0; k < 4; ++k)
             t.tone(0.15 + k * 0.13, 0.06, 500 + k * 90, 1100 + k * 90, W::Sine, 0.25, 0.002, 0.02);
     }},
    {"bubble_sfx2.mp3", 0.35, [](Track& t) { t.tone(0, 0.12, 380, 1300, W::Sine, 0.8, 0.002, 0.04); }},
    {"jewel.mp3", 0.35, [](Track& t) {
         pop(t, 0, 700, 0.9);
         t.bell(0.01, 0.25, 1568, 0.2, 2.0, 0.8);
     }},
    {"specialshow.mp3", 1.2, [](Track& t) {
         t.tone(0, 0.5, 300, 1500, W::Triangle, 0.2, 0.1);
         arpeggio(t, 0.3, 0.06, {76, 79, 83, 88, 91}, 0.35, 0.7);
         t.crackle(0.3, 0.8, 0.12, 25, 10000);
     }},
    {"button_click2.mp3", 0.15, [](Track& t) { t.tone(0, 0.05, 2200, 1500, W::Sine, 0.6, 0.0005, 0.012); }},
    {"magicball.mp3", 1.2, [](Track& t) {
         // Steps of three semitones, 84, 87, 90, 93 and 96, divide one octave evenly, so the run
         // favours no key.
         for (int k = 0; k < 5; ++k)
             t.bell(k * 0.12, 0.7, midiHz(84 + k * 3), 0.25, 1.5, 2.5);
         t.noise(0, 1.0, 0.15, 6000, 2000, 0.3, 0.4);
     }},
    {"stack.mp3", 0.6, [](Track& t) {
         for (int k = 0; k < 3; ++k)
             t.tone(k * 0.11, 0.08, 500 + k * 150, 300 + k * 100, W::Triangle, 0.6, 0.001, 0.02);
     }},
    {"button_click.mp3", 0.15, [](Track& t) {
         t.tone(0, 0.06, 1500, 900, W::Sine, 0.7, 0.0005, 0.015);
         t.noise(0, 0.01, 0.2, 8000, 2000, 0.0002, 0.003);
     }},
    {"mission.mp3", 1.0, [](Track& t) {
         brass(t, 0, 0.18, {67, 71}, 0.14);
         brass(t, 0.2, 0.18, {69, 72}, 0.14);
         brass(t, 0.4, 0.55, {72, 76, 79}, 0.14);
     }},
    {"starAchieved1.mp3", 0.9, [](Track& t) { t.bell(0, 0.85, midiHz(84), 0.6); t.crackle(0, 0.4, 0.1, 10, 10000); }},
    {"cage.mp3", 0.7, [](Track& t) {
         for (int k = 0; k < 5; ++k) {
             t.bell(k * 0.07, 0.25, 900 + k * 230, 0.22, 2.76, 4.0);
             t.noise(k * 0.07, 0.03, 0.25, 6000, 1500, 0.0005, 0.01);
         }
     }},
    {"moveleft.mp3", 0.7, [](Track& t) {
         t.tone(0, 0.15, 880, 880, W::Square, 0.35, 0.005, 0.1);
         t.tone(0.25, 0.2, 660, 660, W::Square, 0.35, 0.005, 0.12);
         t.lowPass(4000);
     }},
    {"starAchieved2.mp3", 0.9, [](Track& t) { t.bell(0, 0.85, midiHz(88), 0.6); t.crackle(0, 0.4, 0.1, 10, 10000); }},
    {"chameleon.mp3", 0.8, [](Track& t) {
         // Written sample by sample because both pitch and level change all the time. This is the
         // length of the sound in samples, 0.7 s of the effect's 0.8.
         const double n = 0.7 * kRate;
         auto& s = t.samples();
         double phase = 0;
         // The second condition keeps the loop inside the track even if the effect's duration is
         // made shorter than 0.7 s.
         for (size_t i = 0; i < n && i < s.size(); ++i) {
             const double tt = double(i) / kRate;
             // A wobble of 250 Hz either way, seven times a second, around a centre that climbs
             // from 500 to 780 Hz over the 0.7 s.
             const double f = 500 + 250 * std::sin(2 * M_PI * 7 * tt) + 400 * tt;
             // The phase is summed up in cycles instead of computed as frequency times time. With
             // a changing frequency that product would bend the pitch further and further off as
             // time goes on.
             phase += f / kRate;
             // The last factor is half a sine wave, 0 at the start, 1 at 0.35 s and 0 again at 0.7
             // s, so the sound swells and fades without a click. It is added to the sample, as the
             // track may hold other sounds.
             s[i] += static_cast<float>(0.5 * std::sin(2 * M_PI * phase) * std::sin(M_PI * tt / 0.7));
         }
     }},
    {"nice.mp3", 0.8, [](Track& t) { arpeggio(t, 0, 0.13, {79, 84}, 0.55, 0.65); }},
    {"starAchieved3.mp3", 1.2, [](Track& t) {
         t.bell(0, 1.1, midiHz(91), 0.5);
         t.bell(0.05, 1.0, midiHz(84), 0.3);
         t.bell(0.1, 1.0, midiHz(88), 0.3);
         t.crackle(0, 0.6, 0.12, 16, 10000);
     }},
    {"clear.mp3", 1.4, [](Track& t) {
         brass(t, 0, 0.16, {72}, 0.2);
         brass(t, 0.17, 0.16, {76}, 0.2);
         brass(t, 0.34, 0.16, {79}, 0.2);
         brass(t, 0.52, 0.9, {72, 76, 79, 84}, 0.14);
         t.kick(0.52, 0.5, 120, 50, 0.3);
         t.crackle(0.52, 0.8, 0.15, 30, 9000);
         t.lowPass(6000);
     }},
    {"outofmoves.mp3", 1.2, [](Track& t) {
         t.tone(0, 0.3, midiHz(72), midiHz(71), W::Triangle, 0.5, 0.01, 0.2);
         t.tone(0.32, 0.3, midiHz(67), midiHz(66), W::Triangle, 0.5, 0.01, 0.2);
         t.tone(0.64, 0.5, midiHz(64), midiHz(62), W::Triangle, 0.5, 0.01, 0.3);
     }},
    {"stoneslab.mp3", 0.7, [](Track& t) {
         t.noise(0, 0.4, 0.8, 900, 60, 0.002, 0.1);
         t.kick(0, 0.5, 90, 40, 0.35);
         t.crackle(0.02, 0.3, 0.3, 20, 3000);
     }},
    {"clearribbon.mp3", 0.8, [](Track& t) {
         t.noise(0, 0.35, 0.35, 6000, 1500, 0.15, 0);
         pop(t, 0.35, 800, 0.7);
         t.bell(0.36, 0.4, 1760, 0.2);
     }},
    {"panpare.mp3", 1.4, [](Track& t) {
         brass(t, 0, 0.12, {67, 72}, 0.14);
         brass(t, 0.13, 0.12, {67, 72}, 0.14);
         brass(t, 0.26, 0.12, {67, 72}, 0.14);
         brass(t, 0.4, 0.95, {72, 76, 79, 84}, 0.13);
         t.kick(0.4, 0.4);
         t.lowPass(6000);
     }},
    {"timebomb_explode.mp3", 1.3, [](Track& t) {
         t.kick(0, 1.0, 110, 30, 0.8);
         t.noise(0, 1.1, 0.9, 1800, 30, 0.002, 0.3);
         t.crackle(0.05, 0.9, 0.3, 40, 4000);
     }},
    {"coin.mp3", 0.6, [](Track& t) {
         // The second tone begins exactly where the first ends, at 0.08 s, and lies five semitones
         // higher; a gap or an overlap would blur the two-step ring.
         t.tone(0, 0.08, midiHz(83), midiHz(83), W::Square, 0.3, 0.001);
         t.tone(0.08, 0.45, midiHz(88), midiHz(88), W::Square, 0.3, 0.001, 0.15);
         t.lowPass(7000);
     }},
    {"playbtn.mp3", 0.35, [](Track& t) {
         t.tone(0, 0.18, 420, 900, W::Sine, 0.7, 0.002, 0.06);
         t.bell(0.03, 0.25, 1320, 0.15);
     }},
    {"timebomb_ticking.mp3", 1.0, [](Track& t) {
         for (int k = 0; k < 4; ++k)
             t.tone(k * 0.25, 0.03, k % 2 ? 1500 : 2000, 1200, W::Square, 0.4, 0.0005, 0.008);
         t.lowPass(6000);
     }},
    {"common_congrat.mp3", 1.4, [](Track& t) {
         arpeggio(t, 0, 0.09, {72, 76, 79, 84, 79, 84, 88}, 0.35, 0.55);
         brass(t, 0.6, 0.75, {72, 76, 79}, 0.1);
     }},
    {"playscene_star.mp3", 0.8, [](Track& t) { t.bell(0, 0.7, 2349, 0.5, 2.0, 1.2); t.crackle(0, 0.5, 0.15, 12, 11000); }},
    {"tnt bomb.mp3", 1.4, [](Track& t) {
         t.kick(0, 1.0, 90, 25, 1.0);
         t.noise(0, 1.3, 1.0, 1200, 25, 0.002, 0.35);
         t.crackle(0.05, 1.0, 0.35, 50, 3500);
     }},
    {"createbonus.mp3", 0.9, [](Track& t) {
         t.tone(0, 0.35, 400, 2000, W::Triangle, 0.35, 0.02);
         t.bell(0.3, 0.55, 2093, 0.4);
         t.crackle(0.3, 0.5, 0.15, 15, 10000);
     }},
    {"play_star1.mp3", 0.9, [](Track& t) { t.bell(0, 0.85, midiHz(84), 0.6); }},
    {"treasurechest.mp3", 1.4, [](Track& t) {
         t.tone(0, 0.35, 180, 120, W::Saw, 0.25, 0.05, 0.2);
         // Comes before the bells on purpose: only the creaking saw is darkened, and the glitter
         // that follows stays bright.
         t.lowPass(1500);
         // Multiplying by 5 modulo 7 scatters the pitches without randomness: k from 0 to 7 gives
         // 0, 5, 3, 1, 6, 4, 2, 0, hence 2000, 2900, 2540, 2180 Hz and so on, the same on every
         // run.
         for (int k = 0; k < 8; ++k)
             t.bell(0.35 + k * 0.07, 0.4, 2000 + ((k * 5) % 7) * 180, 0.2, 2.76, 1.5);
     }},
    {"electric.mp3", 0.8, [](Track& t) {
         t.tone(0, 0.7, 110, 95, W::Saw, 0.4, 0.005, 0.3);
         // Starts at 221 Hz, not at twice the saw's 110, so the two buzz against each other; by
         // the end they have slid into a true octave, 190 over 95.
         t.tone(0, 0.7, 221, 190, W::Square, 0.2, 0.005, 0.25);
         t.crackle(0, 0.7, 0.5, 60, 6000);
     }},
    {"play_star2.mp3", 0.9, [](Track& t) { t.bell(0, 0.85, midiHz(88), 0.6); }},
    {"water2.mp3", 0.9, [](Track& t) {
         t.noise(0, 0.5, 0.5, 2500, 300, 0.01, 0.15);
         for (int k = 0; k < 6; ++k)
             t.tone(0.05 + k * 0.1, 0.07, 400 + k * 70, 1000 + k * 110, W::Sine, 0.25, 0.002, 0.025);
     }},
    {"fail.mp3", 1.4, [](Track& t) {
         // Each slide starts on the note where the previous one stopped, 67 to 66, 66 to 65, then
         // 65 down to 60, so the line sinks in one continuous motion.
         t.tone(0, 0.35, midiHz(67), midiHz(66), W::Saw, 0.3, 0.02, 0.3);
         t.tone(0.38, 0.35, midiHz(66), midiHz(65), W::Saw, 0.3, 0.02, 0.3);
         t.tone(0.76, 0.65, midiHz(65), midiHz(60), W::Saw, 0.3, 0.02, 0.5);
         t.lowPass(1800);
     }},
    {"play_star3.mp3", 1.1, [](Track& t) { t.bell(0, 1.0, midiHz(91), 0.5); t.bell(0.04, 1.0, midiHz(79), 0.3); }},
    {"wrong.mp3", 0.5, [](Track& t) {
         t.tone(0, 0.18, 200, 190, W::Square, 0.35, 0.005);
         t.tone(0.2, 0.25, 150, 140, W::Square, 0.35, 0.005, 0.15);
         t.lowPass(2500);
     }},
    {"firerocket.mp3", 0.9, [](Track& t) {
         t.noise(0, 0.8, 0.7, 5000, 500, 0.01, 0.3);
         t.tone(0, 0.6, 300, 1400, W::Saw, 0.12, 0.01, 0.3);
         t.lowPass(7000);
     }},
    {"popdown.mp3", 0.35, [](Track& t) { t.tone(0, 0.2, 900, 300, W::Sine, 0.7, 0.002, 0.07); }},
    {"firework1.mp3", 1.3, [](Track& t) {
         t.kick(0, 0.7, 100, 35, 0.5);
         t.noise(0, 0.6, 0.7, 3000, 80, 0.001, 0.15);
         t.crackle(0.15, 1.0, 0.45, 60, 7000);
     }},
    {"popup.mp3", 0.35, [](Track& t) { t.tone(0, 0.2, 300, 900, W::Sine, 0.7, 0.002, 0.07); }},
    {"firework2.mp3", 1.4, [](Track& t) {
         t.tone(0, 0.6, 900, 2600, W::Sine, 0.25, 0.05);
         t.kick(0.6, 0.7, 110, 35, 0.5);
         t.noise(0.6, 0.6, 0.8, 2800, 70, 0.001, 0.14);
         t.crackle(0.7, 0.7, 0.4, 40, 7000);
     }},
    {"rainbowshow.mp3", 1.4, [](Track& t) {
         const double notes[] = {60, 64, 67, 72, 76, 79, 84, 88, 91, 96};
         // The loop's 10 is the number of entries in `notes`; change both together. Every string
         // is shortened by its own start time, so all of them end at 1.4 s, the effect's length.
         for (int k = 0; k < 10; ++k)
             t.pluck(k * 0.07, 1.4 - k * 0.07, midiHz(notes[k]), 0.35);
     }},
    {"sound_die_candy_6x6.mp3", 1.0, [](Track& t) {
         for (int k = 0; k < 9; ++k)
             pop(t, k * 0.06, 500 + k * 80, 0.6);
         t.bell(0.5, 0.45, 2093, 0.25);
     }},
};

// ---- the two tunes ----------------------------------------------------------------------
//
// Each tune is a minute or more of sections that vary the same material: the theme with the full
// band, a second part on other chords with a melody broken out of those chords, the theme an
// octave up in the other lead voice, and a quiet breakdown whose drums come back for the return to
// the top of the loop.

struct Note {
    // Times are in beats, so a melody is independent of the tempo. The beat counts from the start
    // of the bar in the lists given to `bars`, and from the start of the section once they have
    // been joined.
    double beat, length, midi;
};

/// One run of bars: its chords (one root a bar, major unless its index is in `minor`), its
/// melody (beats from the section's start) and which parts of the band play.
struct Section {
    int bars;
    // MIDI note numbers of the roots. The list repeats when the section has more bars than chords,
    // so four chords cover eight bars. It must not be empty, since renderBar takes a remainder by
    // its size.
    std::vector<int> chords;
    // Positions in `chords`, not note numbers: with the chords 60, 55, 57, 53 an entry of 2 makes
    // the chord on 57 minor.
    std::vector<int> minor;
    // Played once and, unlike the chords, not repeated, so it has to cover the whole section
    // itself. Nothing cuts it at the section's end; a note placed later would sound over the next
    // section.
    std::vector<Note> melody;
    bool marimba;      ///< the lead voice: marimba bells, or a soft triangle lead
    int drums;         ///< 0 none, 1 hats only, 2 the full kit
    bool stabs;        ///< off-beat chord stabs
    int drumsFromBar;  ///< bars of the section before the drums come in
    bool lift = false;  ///< the lifted groove: a walking bass and a kick on every beat
};

// The sections are played in order and then loop. `file` already includes the "music/" folder,
// unlike the names in the effects table.
struct Tune {
    const char* file;
    double bpm;
    std::vector<Section> sections;
    int bars() const {
        int n = 0;
        for (const Section& s : sections) n += s.bars;
        return n;
    }
};

// Two tracks of equal length, one per side. writeTune relies on that equality, as it walks both
// with the left one's size.
struct Stereo {
    Track l, r;
    explicit Stereo(double s) : l(s), r(s) {}
};

// Draws one bar of four beats, everything except the melody. `t0` is the bar's start and `beat`
// the length of a beat, both in seconds. Chord and drum entry depend on the bar's place in its
// section, not in the tune. Sounds are added to the tracks, so whatever still rings from the bar
// before is kept.
void renderBar(const Section& section, int barInSection, double t0, double beat, Stereo& out) {
    const int index = barInSection % int(section.chords.size());
    const int root = section.chords[index];
    const bool isMinor = std::find(section.minor.begin(), section.minor.end(), index) != section.minor.end();
    // Semitones from the root to the third. It is shared by the pad, the stabs and the walking
    // bass, so they all agree on major or minor. For a root of 60 the major pad is 72, 76, 79.
    const int third = isMinor ? 3 : 4;
    // pad: a soft chord, two detuned voices spread left and right
    for (int n : {root + 12, root + 12 + third, root + 19}) {
        out.l.tone(t0, 4 * beat, midiHz(n), midiHz(n), W::Triangle, 0.05, 0.15, 0);
        out.r.tone(t0, 4 * beat, midiHz(n) * 1.004, midiHz(n) * 1.004, W::Triangle, 0.05, 0.15, 0);
    }
    // The stabs use the pad's notes an octave higher, half a beat after each beat. At 120 beats a
    // minute that is 0.25, 0.75, 1.25 and 1.75 s into the bar.
    if (section.stabs)
        for (int k = 0; k < 4; ++k)
            for (int n : {root + 12, root + 12 + third, root + 19}) {
                const double at = t0 + (k + 0.5) * beat;
                out.l.bell(at, beat * 0.9, midiHz(n + 12), 0.035, 1.0, 0.8);
                out.r.bell(at, beat * 0.9, midiHz(n + 12), 0.035, 1.0, 0.8);
            }
    // bass: root and fifth on the beats, or walking up the chord in the lifted groove
    const int plain[4] = {root - 12, root - 12, root - 5, root - 12};
    // Root, third and fifth, then a last step that alternates: ten semitones above the low root in
    // even bars, nine in odd ones, counting from 0. With a major chord on 60 that gives 48, 52,
    // 55, 58 and in the next bar 48, 52, 55, 57.
    const int walking[4] = {root - 12, root - 12 + third, root - 5, root - 12 + (barInSection % 2 ? 9 : 10)};
    const int* bassNotes = section.lift ? walking : plain;
    for (int k = 0; k < 4; ++k) {
        const double at = t0 + k * beat;
        // Both sides get the identical bass, unlike the slightly detuned pad, which keeps it in
        // the middle.
        for (Track* t : {&out.l, &out.r})
            t->tone(at, beat * 0.9, midiHz(bassNotes[k]), midiHz(bassNotes[k]), W::Sine, 0.22, 0.005, beat * 0.5);
    }
    // Until the section reaches its entry bar the drums count as none, so even the hats are
    // silent. A breakdown with 4 here and the full kit plays four bars without drums and then four
    // with them.
    const int drums = barInSection < section.drumsFromBar ? 0 : section.drums;
    // drums: kick on 1 and 3, a light snare on 2 and 4, hats on every eighth
    for (int k = 0; k < 4 && drums > 0; ++k) {
        const double at = t0 + k * beat;
        // Level 1 skips this block and goes straight to the hats, which both levels share.
        if (drums == 2) {
            // With a kick on every beat instead of every other one, each is a little softer, and
            // the snare on beats two and four is shorter and quieter as it now sounds together
            // with a kick.
            if (section.lift) {
                out.l.kick(at, 0.26);
                out.r.kick(at, 0.26);
                if (k % 2 == 1) {
                    out.l.noise(at, 0.12, 0.08, 6000, 1200, 0.001, 0.03);
                    out.r.noise(at, 0.12, 0.08, 6000, 1200, 0.001, 0.03);
                }
            } else if (k % 2 == 0) {
                out.l.kick(at, 0.3);
                out.r.kick(at, 0.3);
            } else {
                out.l.noise(at, 0.18, 0.1, 5000, 800, 0.001, 0.05);
                out.r.noise(at, 0.18, 0.1, 5000, 800, 0.001, 0.05);
            }
        }
        for (int h = 0; h < 2; ++h)
            out.l.noise(at + h * beat / 2, 0.05, 0.05, 0, 7000, 0.0005, 0.012);
        // The right hat comes 4 ms after the left and is softer, which spreads the pair across the
        // stereo image; with equal times and levels it would sit in the centre.
        for (int h = 0; h < 2; ++h)
            out.r.noise(at + h * beat / 2 + 0.004, 0.05, 0.03, 0, 7000, 0.0005, 0.012);
    }
}

// Draws a section's melody in one go, with `t0` as the section's start in seconds. Notes are not
// clipped to the section, and the bells ring up to 0.3 s past their written length.
void renderMelody(const Section& section, double t0, double beat, Stereo& out) {
    for (const Note& n : section.melody) {
        const double at = t0 + n.beat * beat;
        const double len = n.length * beat;
        const double f = midiHz(n.midi);
        if (section.marimba) {
            out.l.bell(at, len + 0.3, f, 0.13, 4.0, 0.6);
            out.r.bell(at, len + 0.3, f, 0.16, 4.0, 0.6);
        } else {
            out.l.tone(at, len, f, f, W::Triangle, 0.09, 0.01, len * 0.9);
            out.r.tone(at, len, f * 1.002, f * 1.002, W::Triangle, 0.1, 0.01, len * 0.9);
            // A faint bell an octave above the triangle, on the left only, gives the soft lead a
            // clearer onset.
            out.l.bell(at, len + 0.2, f * 2, 0.02, 1.0, 0.5);
        }
    }
}

// Lays the sections end to end and counts bars as it goes. At 120 beats a minute a beat is 0.5 s,
// so a section that follows eight bars starts at 8 * 4 * 0.5 = 16 s. All sections draw into the
// same two tracks, so the end of one can ring into the next.
void renderTune(const Tune& tune, Stereo& out) {
    const double beat = 60.0 / tune.bpm;
    int bar = 0;
    for (const Section& section : tune.sections) {
        const double t0 = bar * 4 * beat;
        for (int b = 0; b < section.bars; ++b) renderBar(section, b, t0 + b * 4 * beat, beat, out);
        renderMelody(section, t0, beat, out);
        bar += section.bars;
    }
}

// Lets a melody be written bar by bar, each with beats from 0 to below 4, and shifts them to count
// from the first bar: beat 1 of the third bar becomes 2 * 4 + 1 = 9. An empty bar adds no notes
// but still takes its four beats.
std::vector<Note> bars(std::initializer_list<std::vector<Note>> perBar) {
    std::vector<Note> all;
    int bar = 0;
    for (const auto& notes : perBar) {
        for (Note n : notes) {
            n.beat += bar * 4;
            all.push_back(n);
        }
        ++bar;
    }
    return all;
}

/// The melody `semitones` higher.
std::vector<Note> transposed(std::vector<Note> melody, int semitones) {
    for (Note& n : melody) n.midi += semitones;
    return melody;
}

/// A melody broken out of the chords: per bar, a figure of chord tones (root, third, fifth,
/// octave above `base`) that changes from bar to bar, ending each four bars on a long note.
std::vector<Note> chordMelody(const std::vector<int>& chords, const std::vector<int>& minor, int barCount, int base) {
    // Each row lists positions in `tones`, so 0 is the root and 3 the octave. On a major chord of
    // 53 with a base of 24 the root is 77, and the first figure plays 77, 81, 84, 89.
    static const int figures[4][4] = {{0, 1, 2, 3}, {3, 2, 1, 2}, {1, 2, 3, 1}, {2, 1, 0, 1}};
    std::vector<Note> all;
    for (int bar = 0; bar < barCount; ++bar) {
        const int index = bar % int(chords.size());
        const bool isMinor = std::find(minor.begin(), minor.end(), index) != minor.end();
        // Semitones above the root. The minor test uses the position in the chord list, just as
        // renderBar does, so the melody's third always matches the accompaniment.
        const int tones[4] = {0, isMinor ? 3 : 4, 7, 12};
        const int root = chords[index] + base;
        // Closes a group of four bars: the fifth for one beat, then the octave for three. Root 81,
        // for example, gives 88 and then 93.
        if (bar % 4 == 3) {
            all.push_back({bar * 4.0, 1, double(root + tones[2])});
            all.push_back({bar * 4.0 + 1, 3, double(root + tones[3])});
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const int tone = tones[figures[bar % 4][k]];
            if (k == 1 && bar % 2 == 1) {  // a pair of eighths now and then
                all.push_back({bar * 4.0 + k, 0.5, double(root + tone)});
                // The second eighth is the next tone up in `tones`; the remainder keeps the
                // position within its four entries.
                all.push_back({bar * 4.0 + k + 0.5, 0.5, double(root + tones[(figures[bar % 4][k] + 1) % 4])});
            } else {
                all.push_back({bar * 4.0 + k, 1, double(root + tone)});
            }
        }
    }
    return all;
}

/// The first note of every half bar of `melody`, held: the theme, sparse, for a breakdown.
std::vector<Note> sparse(const std::vector<Note>& melody) {
    // Walks the notes once and keeps the first of each two-beat window, so the melody must be in
    // order of time. Two windows make a bar, which leaves at most two notes a bar, and a window
    // where no note starts stays empty.
    std::vector<Note> out;
    // No note has window number -1, so the first one is always kept.
    double last = -1;
    for (const Note& n : melody)
        if (std::floor(n.beat / 2) != last) {
            last = std::floor(n.beat / 2);
            // Held for 1.8 beats whatever its written length, leaving a short breath before the
            // next window.
            out.push_back({n.beat, 1.8, n.midi});
        }
    return out;
}

// Built on the first call and kept from then on, so the returned reference stays valid. There are
// 32 bars at 120 beats a minute, which makes a loop of 64 seconds. The breakdown sets the thinned
// theme over the second group of chords, not over the theme's own.
const Tune& mainTune() {
    static const Tune t = [] {
        const std::vector<int> chords{60, 55, 57, 53}, minor{2};
        const std::vector<Note> theme = bars({{{0, 1, 76}, {1, 1, 79}, {2, 1, 84}, {3, 0.5, 79}, {3.5, 0.5, 76}},
                                              {{0, 1, 74}, {1, 1, 79}, {2, 1.5, 83}, {3.5, 0.5, 81}},
                                              {{0, 1, 84}, {1, 0.5, 83}, {1.5, 0.5, 81}, {2, 2, 76}},
                                              {{0, 1, 77}, {1, 1, 81}, {2, 1, 84}, {3, 1, 86}},
                                              {{0, 1.5, 88}, {1.5, 0.5, 86}, {2, 1, 84}, {3, 1, 79}},
                                              {{0, 1, 83}, {1, 1, 86}, {2, 1, 79}, {3, 1, 83}},
                                              {{0, 1, 81}, {1, 1, 84}, {2, 1, 88}, {3, 0.5, 86}, {3.5, 0.5, 84}},
                                              {{0, 1, 81}, {1, 1, 77}, {2, 2, 79}}});
        const std::vector<int> second{53, 55, 52, 57}, secondMinor{2, 3};
        return Tune{"music/mainscene.ogg",
                    120,
                    {{8, chords, minor, theme, false, 2, true, 0},
                     {8, second, secondMinor, chordMelody(second, secondMinor, 8, 24), true, 1, true, 0},
                     {8, chords, minor, transposed(theme, 12), true, 2, false, 0, true},
                     {8, second, secondMinor, sparse(theme), false, 2, false, 4}}};
    }();
    return t;
}

// Works like mainTune but is faster and 36 bars long, about 65.5 seconds. Here the lifted section
// moves the theme an octave down, not up, and the marimba and the triangle lead swap places.
const Tune& playTune() {
    static const Tune t = [] {
        const std::vector<int> chords{53, 50, 58, 48}, minor{1};
        const std::vector<Note> theme =
            bars({{{0, .5, 81}, {.5, .5, 84}, {1, .5, 81}, {1.5, .5, 77}, {2, 1, 84}, {3, 1, 81}},
                  {{0, .5, 77}, {.5, .5, 81}, {1, 1, 86}, {2, .5, 84}, {2.5, .5, 81}, {3, 1, 77}},
                  {{0, 1, 86}, {1, .5, 84}, {1.5, .5, 82}, {2, .5, 81}, {2.5, .5, 82}, {3, 1, 84}},
                  {{0, .5, 76}, {.5, .5, 79}, {1, .5, 84}, {1.5, .5, 88}, {2, 1, 86}, {3, 1, 84}},
                  {{0, .5, 81}, {.5, .5, 84}, {1, .5, 89}, {1.5, .5, 84}, {2, 1, 81}, {3, 1, 77}},
                  {{0, .5, 77}, {.5, .5, 81}, {1, 1, 86}, {2, .5, 89}, {2.5, .5, 86}, {3, 1, 81}},
                  {{0, .5, 86}, {.5, .5, 84}, {1, .5, 82}, {1.5, .5, 81}, {2, 1, 79}, {3, 1, 77}},
                  {{0, 1, 79}, {1, 1, 76}, {2, 2, 72}}});
        const std::vector<int> second{58, 60, 57, 62}, secondMinor{2, 3};
        // Four extra bars after the breakdown, swinging between two major chords and ending on 60,
        // lead back to the opening chord on 53.
        const std::vector<int> turn{58, 60, 58, 60};
        return Tune{"music/playscene.ogg",
                    132,
                    {{8, chords, minor, theme, true, 2, true, 0},
                     {8, second, secondMinor, chordMelody(second, secondMinor, 8, 12), false, 1, true, 0},
                     {8, chords, minor, transposed(theme, -12), false, 2, false, 0, true},
                     {8, second, secondMinor, sparse(theme), true, 2, false, 4},
                     {4, turn, {}, chordMelody(turn, {}, 4, 24), true, 2, true, 0}}};
    }();
    return t;
}

// Renders a tune, folds its tail into the beginning and scales it before encoding. The effects'
// finish step is left out here: fading the ends would make a dip at each pass of the loop. The
// level is set by peak, not by loudness family.
bool writeTune(const std::string& dir, const Tune& tune) {
    const double loop = tune.bars() * 4 * 60.0 / tune.bpm;
    // Extra seconds behind the loop in which the last notes can ring out; the folding below moves
    // them to the start.
    const double tail = 2.0;
    Stereo s(loop + tail);
    renderTune(tune, s);
    // Wrap what rings past the loop's end onto its start, so the loop joins without a seam.
    const size_t n = static_cast<size_t>(loop * kRate);
    std::vector<float> left(n), right(n);
    // Samples before n stay in place, and those behind it land at the beginning: sample n is added
    // to sample 0. On the second pass a listener thus hears the last bar still fading under the
    // first.
    for (size_t i = 0; i < s.l.samples().size(); ++i) {
        left[i % n] += s.l.samples()[i];
        right[i % n] += s.r.samples()[i];
    }
    // One peak for both sides, so a single gain applies and the stereo balance is unchanged.
    // Summing many voices can go beyond 1.0; a peak of 1.7 gives a gain of 0.5 and ends at 0.85. A
    // silent tune keeps a gain of 1 and avoids a division by zero.
    float peak = 0;
    for (size_t i = 0; i < n; ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    const float g = peak > 0 ? 0.85f / peak : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        left[i] *= g;
        right[i] *= g;
    }
    return writeOgg(dir + "/" + tune.file, left, right);
}

}  // namespace

// Paths relative to the directory given to writeSounds: the effects in table order, which is their
// number in the game, then the two tunes. It names the files without rendering anything, apart
// from building the tunes' note lists on first use.
std::vector<std::string> soundFiles() {
    std::vector<std::string> files;
    for (const Effect& e : kEffects)
        files.push_back(std::string("music/") + e.file);
    files.push_back(mainTune().file);
    files.push_back(playTune().file);
    return files;
}

// Writes every effect and both tunes, returning true only if all of them succeeded. One failed
// effect doesn't stop the rest, whereas a failure of the main tune skips the second.
bool writeSounds(const std::string& dir) {
    // The thread has a result of its own, so the two sides never write to the same variable. It
    // may be read only after the join.
    bool okTunes = true;
    // the tunes take longest: encode them beside the effects
    std::thread tunes([&] { okTunes = writeTune(dir, mainTune()) && writeTune(dir, playTune()); });
    bool ok = true;
    for (const Effect& e : kEffects) {
        Track t(e.seconds);
        e.make(t);
        t.finish();  // fades both ends, so no clicks
        // Comes after the fades, so the loudness is measured on the very samples that get encoded.
        // The target depends on the file name alone.
        normaliseLoudness(t.samples(), kRate, familyTarget(soundFamily(e.file)));
        if (!writeMp3(dir + "/music/" + e.file, t.samples()))
            ok = false;
    }
    // Must be reached before returning: the thread refers to `dir` and `okTunes` in this call, and
    // destroying a std::thread that hasn't been joined ends the program.
    tunes.join();
    return ok && okTunes;
}

}  // namespace contentgen
