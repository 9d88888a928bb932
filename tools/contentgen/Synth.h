// A small additive synthesiser for the game's sounds: oscillators, noise, envelopes, filters.
#pragma once

#include <cstdint>
#include <vector>

namespace contentgen {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

double midiHz(double note);

// A mono buffer of float samples; every generator adds into it.
class Track {
public:
    explicit Track(double seconds);
    std::vector<float>& samples() { return _s; }
    const std::vector<float>& samples() const { return _s; }
    double seconds() const { return double(_s.size()) / kRate; }

    // A tone gliding exponentially from f0 to f1 Hz, with a linear attack and an exponential
    // decay whose time constant is `decay` seconds (0 = flat until the end, then a short fade).
    void tone(double t0, double dur, double f0, double f1, Wave wave, double amp, double attack = 0.005,
              double decay = 0);
    // A bell by frequency modulation: the brightness fades with the note.
    void bell(double t0, double dur, double f, double amp, double ratio = 3.5, double index = 2.0);
    // A plucked string (Karplus-Strong).
    void pluck(double t0, double dur, double f, double amp, double damping = 0.996);
    // Filtered noise: low-pass and high-pass corner frequencies (0 = none), exponential decay.
    void noise(double t0, double dur, double amp, double lowPass, double highPass, double attack = 0.002,
               double decay = 0);
    // Random short clicks, as of crackling ice or embers.
    void crackle(double t0, double dur, double amp, int count, double brightness);
    // A kick drum: sine dropping from f0 to f1.
    void kick(double t0, double amp, double f0 = 140, double f1 = 45, double dur = 0.3);

    void echo(double delay, double feedback, double mix);
    void lowPass(double cutoff);
    // Scales to the given peak and fades both ends over a few milliseconds, so no clicks.
    void finish(double peak = 0.89);

private:
    std::vector<float> _s;
    uint32_t _seed = 0x2545F491u;
    double random();  // -1..1, deterministic
};

}  // namespace contentgen
