// SHA-256 of a block of bytes, as `sha256sum` prints it: how a recorded game names the level file
// it was played on, so a replay can tell whether it plays on the same one.
#pragma once

#include <string>

namespace engine {

/// The 64 lower-case hex digits of the SHA-256 digest of `bytes`.
std::string sha256Hex(const std::string& bytes);

}  // namespace engine
