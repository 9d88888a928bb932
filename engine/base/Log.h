// Diagnostics to stderr: plain messages, and messages shown once per key (a missing frame or file
// is reported the first time it is asked for, not every frame).
#pragma once

#include <string>

namespace engine {

/// Writes a printf-style message and a newline to stderr.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Writes the message only the first time `key` is seen in this process; returns whether it was
/// written. Use the thing's name in the key ("frame:jewel_red.png") so each name is reported once.
bool logOnce(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Forgets every key logOnce has seen, so tests can check a message appears.
void resetLogOnceForTesting();

}  // namespace engine
