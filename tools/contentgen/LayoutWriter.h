// A small builder for layout files (".csb", our JSON layout format): nodes with keys, timeline
// tracks and children, written out with only the keys that differ from the format's defaults.
#pragma once

#include "engine/base/Design.h"
#include "tools/contentgen/Layouts.h"

#include <string>
#include <utility>
#include <vector>

namespace contentgen {

// A number as the layout files write it (six significant digits, no "-0").
std::string num(double v);
std::string pair(double a, double b);
std::string quote(const std::string& s);

// One key frame of a track: the frame, its JSON value, and the ease to the next key frame.
struct Key {
    int frame;
    std::string value;
    std::string ease;
};

// A node of a layout file.
struct LNode {
    std::string type = "Node";
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;  // already JSON values
    std::vector<std::pair<std::string, std::vector<Key>>> tracks;
    std::vector<LNode> children;

    LNode& set(const std::string& k, const std::string& v) {
        keys.push_back({k, v});
        return *this;
    }
    LNode& track(const std::string& property, std::vector<Key> keysOfTrack) {
        tracks.push_back({property, std::move(keysOfTrack)});
        return *this;
    }
    LNode& add(LNode child) {
        children.push_back(std::move(child));
        return children.back();
    }
};

// A sprite showing a frame of a sheet; `image` is the name below "images/plist/".
LNode sprite(const std::string& name, const std::string& image);
// An invisible group.
LNode group(const std::string& name);
// The widgets of the dialogs: a centred bitmap-font text; a wide button of `colour` ("green",
// "orange", "blue", "red") with a label; a round button of `colour` with a white icon
// ("icon_close") over it, or none for an empty icon name.
LNode text(const std::string& name, const std::string& font, const std::string& words, double x, double y);
LNode wideButton(const std::string& name, const std::string& colour, const std::string& label, double x, double y);
LNode roundButton(const std::string& name, const std::string& colour, const std::string& icon, double x, double y);

// The engine's design area, the size of every full-screen layout, as the numbers the writer takes;
// every dialog's panel sits in its middle.
constexpr double kDesignWidth = engine::design::kWidth;
constexpr double kDesignHeight = engine::design::kHeight;
constexpr double kDesignCentreX = engine::design::kCentreX;
constexpr double kDesignCentreY = engine::design::kCentreY;

// A dialog's frame on its root: the panel `panel` (a "dialog1/" frame, halfW x halfH about the
// middle), the title ribbon `ribbonDrop` points below the panel's top with the text `titleName` on
// it, and the close button `closeInset` points in from the panel's right edge. Returns the
// ribbon's y.
double dialogFrame(LNode& root, const std::string& panel, double halfW, double halfH, const std::string& titleName,
                   const std::string& title, double ribbonDrop, double closeInset);

// The file at `path` with `root` and a timeline of `duration` frames named "animation0" (none
// when `duration` is 0: a still layout such as a dialog).
TextFile layout(const std::string& path, const LNode& root, int duration);

}  // namespace contentgen
