// What every fuzz target defines: libFuzzer calls it with each input, and the replay program (a
// plain main, built with any compiler) calls it with every file of the corpus and of the crashes.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
