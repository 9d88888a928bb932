// Fuzz target: gleamora-sim's command line, the input split into arguments at newlines.
#include "tests/fuzz/FuzzTarget.h"
#include "tools/sim/SimArguments.h"

#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = {"gleamora-sim"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    SimArguments args;
    std::string error;
    // --help prints the help text; nothing else may happen to stdout here.
    SimArguments::parse(static_cast<int>(argv.size()), argv.data(), args, error);
    std::fflush(stdout);
    return 0;
}
