// How loud a sound is, the way the generator normalises the effects and the content test checks
// them: the loudest 400 ms window of the K-weighted signal (the momentary loudness of ITU-R
// BS.1770 / EBU R128), in LUFS. A sound shorter than the window counts as padded with silence, so a
// short click measures quieter than a sustained tone of the same peak, as it sounds.
#pragma once

#include <vector>

namespace contentgen {

/// The highest momentary loudness of a mono signal at `rate` samples a second, in LUFS; -120 for
/// silence.
double maxMomentaryLoudness(const std::vector<float>& samples, int rate);

/// Scales `samples` so that their loudness is `targetLufs`; peaks that would pass `ceiling` are
/// rounded off by a soft limiter and the loudness is met again afterwards (a few rounds).
void normaliseLoudness(std::vector<float>& samples, int rate, double targetLufs, double ceiling = 0.98);

}  // namespace contentgen
