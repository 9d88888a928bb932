// JSON parsing for files that come from outside (level files, layouts): RapidJSON's iterative parser,
// so no input can exhaust the stack, with a limit on how deeply arrays and objects may nest.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace engine {

class JsonParser {
public:
    /// Far deeper than any level file (5 levels) or layout (two levels per node) the game ships.
    static constexpr int kMaxDepth = 128;

    struct Result {
        bool ok = true;
        bool tooDeep = false;
        std::string message;  ///< what is wrong, without the position
        std::size_t offset = 0;
    };

    /// Parses `text` into `document`. On failure the document is left null and the result says
    /// why and where; nesting beyond `maxDepth` counts as a failure.
    static Result parse(rapidjson::Document& document, const std::string& text, int maxDepth = kMaxDepth);
};

}  // namespace engine
