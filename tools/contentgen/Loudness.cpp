// Loudness: the K-weighting filter, a sliding 400 ms mean square, and a soft limiter.
#include "tools/contentgen/Loudness.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting (a high shelf of +4 dB above ~1.7 kHz, a high pass at 38 Hz),
// from their analogue prototypes for any sample rate.
std::vector<double> kWeighted(const std::vector<float>& samples, int rate) {
    const double pi = 3.14159265358979323846;
    double K = std::tan(pi * 1681.974450955533 / rate);
    const double Q1 = 0.7071752369554196;
    const double Vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double Vb = std::pow(Vh, 0.4996667741545416);
    double a0 = 1.0 + K / Q1 + K * K;
    Biquad shelf{(Vh + Vb * K / Q1 + K * K) / a0, 2.0 * (K * K - Vh) / a0, (Vh - Vb * K / Q1 + K * K) / a0,
                 2.0 * (K * K - 1.0) / a0, (1.0 - K / Q1 + K * K) / a0};
    K = std::tan(pi * 38.13547087602444 / rate);
    const double Q2 = 0.5003270373238773;
    a0 = 1.0 + K / Q2 + K * K;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (K * K - 1.0) / a0, (1.0 - K / Q2 + K * K) / a0};
    std::vector<double> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) out[i] = highPass.run(shelf.run(samples[i]));
    return out;
}

}  // namespace

double maxMomentaryLoudness(const std::vector<float>& samples, int rate) {
    const std::vector<double> k = kWeighted(samples, rate);
    const std::size_t window = static_cast<std::size_t>(0.4 * rate);
    // Running sum of squares over the last `window` samples; before the start and after the end
    // the signal is silent.
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < k.size() + window; ++i) {
        if (i < k.size()) sum += k[i] * k[i];
        if (i >= window && i - window < k.size()) sum -= k[i - window] * k[i - window];
        best = std::max(best, sum);
    }
    const double meanSquare = best / static_cast<double>(window);
    return meanSquare > 1e-12 ? -0.691 + 10.0 * std::log10(meanSquare) : -120.0;
}

void normaliseLoudness(std::vector<float>& samples, int rate, double targetLufs, double ceiling) {
    const std::vector<float> dry = samples;
    double gainDb = targetLufs - maxMomentaryLoudness(dry, rate);
    const double knee = ceiling * 0.75;
    for (int round = 0; round < 4; ++round) {
        const double gain = std::pow(10.0, gainDb / 20.0);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double v = dry[i] * gain, a = std::abs(v);
            // Below the knee nothing changes; above it peaks bend smoothly towards the ceiling.
            const double shaped = a <= knee ? a : knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
            samples[i] = static_cast<float>(v < 0 ? -shaped : shaped);
        }
        const double missing = targetLufs - maxMomentaryLoudness(samples, rate);
        if (std::abs(missing) < 0.1) break;
        gainDb += missing;
    }
}

}  // namespace contentgen
