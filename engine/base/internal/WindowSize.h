// The desktop window's first size on a display, and the size and full screen it keeps between
// runs, as text.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/internal/Letterbox.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace engine {

/// The share of the display's usable height a first window takes: room is left for the title bar.
constexpr float kWindowShareOfDisplay = 0.85f;

/// The largest size of the design's proportions that fits the usable width and
/// kWindowShareOfDisplay of the usable height (pixels); nullopt for an empty display.
inline std::optional<Size> windowSizeForDisplay(int usableWidth, int usableHeight, const Size& design) {
    if (usableWidth <= 0 || usableHeight <= 0) return std::nullopt;
    const float height = std::floor(static_cast<float>(usableHeight) * kWindowShareOfDisplay);
    return letterbox(Size(static_cast<float>(usableWidth), height), design).size;
}

/// What a window keeps between runs: its size when not full screen, and whether it was.
struct WindowMemory {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

/// "WxH window" or "WxH fullscreen", one line.
inline std::string windowMemoryText(const WindowMemory& memory) {
    return std::to_string(memory.width) + "x" + std::to_string(memory.height) +
           (memory.fullscreen ? " fullscreen\n" : " window\n");
}

/// The memory read back; nullopt for anything else than `windowMemoryText` writes (sizes from 1
/// to 16384).
inline std::optional<WindowMemory> readWindowMemory(const std::string& text) {
    WindowMemory memory;
    char mode[16] = {};
    char rest = 0;
    if (std::sscanf(text.c_str(), "%dx%d %15s %c", &memory.width, &memory.height, mode, &rest) != 3)
        return std::nullopt;
    const std::string how = mode;
    if (how != "window" && how != "fullscreen") return std::nullopt;
    if (memory.width < 1 || memory.height < 1 || memory.width > 16384 || memory.height > 16384) return std::nullopt;
    memory.fullscreen = how == "fullscreen";
    return memory;
}

}  // namespace engine
