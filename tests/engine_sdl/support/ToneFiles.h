// Small sound files made on the spot for the audio tests: a tone as WAV, Ogg Vorbis and MP3.
#pragma once

#include <string>

namespace testsupport {

/// Writes `seconds` of a 440 Hz mono tone at 22050 Hz to `path`; false when encoding failed.
bool writeToneWav(const std::string& path, double seconds);
bool writeToneOgg(const std::string& path, double seconds);
bool writeToneMp3(const std::string& path, double seconds);

}  // namespace testsupport
