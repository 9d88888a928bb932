// A small additive synthesiser for the game's sounds.
#include "tools/contentgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

// Generators add their output into one mono float buffer, so sounds may overlap freely; a start
// below zero moves to zero and samples past the end are dropped. The noise-based generators draw
// from one shared random sequence, so reordering their calls changes the result. Echo, low-pass
// and finish rework the whole buffer and so affect only what was added before them, and the peak
// set by finish holds only if nothing is added later.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Track::Track(double seconds) : _s(static_cast<size_t>(seconds * kRate), 0.0f) {}

// Unsigned overflow wraps by design. Dropping the low 8 bits leaves 24, so dividing by 2^23 gives
// 0 up to just under 2, shifted to -1 up to just under 1.
double Track::random() {
    _seed = _seed * 1664525u + 1013904223u;
    return (_seed >> 8) / double(1u << 23) - 1.0;
}

namespace {

// Phase counts cycles, not radians, and only its fraction matters: 1.25 reads the same point as
// 0.25.
double osc(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return (2 * p - 1) * 0.7;
    }
    return 0;
}

double envelope(double t, double dur, double attack, double decay) {
    if (t < 0 || t >= dur)
        return 0;
    double e = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // Decay is measured from the end of the attack; until then the exponent is zero.
    if (decay > 0)
        e *= std::exp(-(t - std::min(t, attack)) / decay);
    // The closing ramp lasts 10 ms, or 30% of a short note: 6 ms when dur is 0.02.
    const double release = std::min(0.01, dur * 0.3);
    if (t > dur - release)
        e *= (dur - t) / release;
    return e;
}

}  // namespace

void Track::tone(double t0, double dur, double f0, double f1, Wave wave, double amp, double attack, double decay) {
    const size_t start = static_cast<size_t>(std::max(0.0, t0) * kRate);
    const size_t n = static_cast<size_t>(dur * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && start + i < _s.size(); ++i) {
        const double t = double(i) / kRate;
        // f0 and f1 must be nonzero with the same sign. The glide is even in pitch: 140 to 45 Hz
        // passes about 79 Hz halfway.
        const double f = f0 * std::pow(f1 / f0, t / dur);
        // Summing the steps keeps the wave continuous while the frequency changes.
        phase += f / kRate;
        _s[start + i] += static_cast<float>(amp * envelope(t, dur, attack, decay) * osc(wave, phase));
    }
}

void Track::bell(double t0, double dur, double f, double amp, double ratio, double index) {
    const size_t start = static_cast<size_t>(std::max(0.0, t0) * kRate);
    const size_t n = static_cast<size_t>(dur * kRate);
    for (size_t i = 0; i < n && start + i < _s.size(); ++i) {
        const double t = double(i) / kRate;
        const double env = envelope(t, dur, 0.002, dur * 0.35);
        const double mod = index * std::exp(-t / (dur * 0.25)) * std::sin(2 * M_PI * f * ratio * t);
        _s[start + i] += static_cast<float>(amp * env * std::sin(2 * M_PI * f * t + mod));
    }
}

void Track::pluck(double t0, double dur, double f, double amp, double damping) {
    const size_t start = static_cast<size_t>(std::max(0.0, t0) * kRate);
    const size_t n = static_cast<size_t>(dur * kRate);
    // Whole samples only: 440 Hz gives 100.2, cut to 100, so high notes are tuned more coarsely.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / f));
    std::vector<double> ring(period);
    for (double& v : ring)
        v = random();
    size_t k = 0;
    for (size_t i = 0; i < n && start + i < _s.size(); ++i) {
        const double next = ring[(k + 1) % period];
        const double v = ring[k];
        // Averaging neighbours dulls the noise a little on each lap, high partials first.
        ring[k] = (v + next) * 0.5 * damping;
        k = (k + 1) % period;
        _s[start + i] += static_cast<float>(amp * v * envelope(double(i) / kRate, dur, 0.001, 0));
    }
}

void Track::noise(double t0, double dur, double amp, double lowPass, double highPass, double attack, double decay) {
    const size_t start = static_cast<size_t>(std::max(0.0, t0) * kRate);
    const size_t n = static_cast<size_t>(dur * kRate);
    // With no corner given, a = 1 passes the noise unchanged and b = 0 keeps hp at zero, so
    // nothing is subtracted.
    const double a = lowPass > 0 ? 1 - std::exp(-2 * M_PI * lowPass / kRate) : 1.0;
    const double b = highPass > 0 ? 1 - std::exp(-2 * M_PI * highPass / kRate) : 0.0;
    double lp = 0, hp = 0;
    for (size_t i = 0; i < n && start + i < _s.size(); ++i) {
        lp += a * (random() - lp);
        hp += b * (lp - hp);
        const double v = lp - hp;
        _s[start + i] += static_cast<float>(amp * v * envelope(double(i) / kRate, dur, attack, decay));
    }
}

void Track::crackle(double t0, double dur, double amp, int count, double brightness) {
    for (int k = 0; k < count; ++k) {
        const double t = t0 + (random() * 0.5 + 0.5) * dur;
        const double a = amp * (0.4 + 0.6 * (random() * 0.5 + 0.5));
        // Clicks last 4 to 14 ms, so a late one may run past t0 + dur.
        noise(t, 0.004 + 0.01 * (random() * 0.5 + 0.5), a, brightness, brightness * 0.25, 0.0005, 0.003);
    }
}

void Track::kick(double t0, double amp, double f0, double f1, double dur) {
    tone(t0, dur, f0, f1, Wave::Sine, amp, 0.002, dur * 0.35);
}

void Track::echo(double delay, double feedback, double mix) {
    const size_t d = static_cast<size_t>(delay * kRate);
    std::vector<float> wet(_s.size(), 0.0f);
    // Reading earlier wet samples makes the repeats: feedback 0.5 and mix 0.4 give 0.2, then 0.1.
    for (size_t i = d; i < _s.size(); ++i)
        wet[i] = static_cast<float>((_s[i - d] + wet[i - d]) * feedback);
    for (size_t i = 0; i < _s.size(); ++i)
        _s[i] += static_cast<float>(wet[i] * mix);
}

void Track::lowPass(double cutoff) {
    const double a = 1 - std::exp(-2 * M_PI * cutoff / kRate);
    double y = 0;
    for (float& v : _s) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

void Track::finish(double peak) {
    float m = 0;
    for (float v : _s)
        m = std::max(m, std::abs(v));
    const double g = m > 0 ? peak / m : 1.0;
    // At most 220 samples; the quarter cap keeps the two fades apart. Below four samples fade is 0
    // and neither division runs.
    const size_t fade = std::min<size_t>(_s.size() / 4, kRate / 200);
    for (size_t i = 0; i < _s.size(); ++i) {
        double e = 1;
        if (i < fade)
            e = double(i) / fade;
        if (i >= _s.size() - fade)
            e = double(_s.size() - 1 - i) / fade;
        _s[i] = static_cast<float>(_s[i] * g * e);
    }
}

}  // namespace contentgen
