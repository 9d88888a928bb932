// Fuzz target: a bitmap font description read and used to lay out text, its own bytes included.
#include "engine/base/Ref.h"
#include "engine/scene/BMFont.h"
#include "tests/fuzz/FuzzTarget.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (engine::BMFont* font = engine::BMFont::createWithText(text, error)) {
        font->layout("Level 12\n+150 x3", engine::TextHAlignment::Center, 0);
        font->layout(text.substr(0, 64), engine::TextHAlignment::Right, 120);
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
