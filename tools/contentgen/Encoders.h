// Encoders for the sounds: MP3 through LAME, Ogg Vorbis through libvorbisenc.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

bool writeMp3(const std::string& path, const std::vector<float>& mono);
bool writeOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right);

}  // namespace contentgen
