// The game's sound effects (MP3) and background tunes (Ogg Vorbis), synthesised and encoded.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

// Every sound file the generator writes, relative to the content tree ("music/jewel.mp3" ...).
std::vector<std::string> soundFiles();
bool writeSounds(const std::string& dir);

}  // namespace contentgen
