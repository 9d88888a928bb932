// The layout-file builder: nodes to JSON text.
#include "tools/contentgen/LayoutWriter.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace contentgen {

namespace {

// Streams the node as one JSON object and calls itself for the children, two depths (four spaces)
// further in. Fields go out in the fixed order type, name, keys, tracks, children, so equal trees
// give equal text.
void write(std::ostringstream& o, const LNode& n, int depth) {
    const std::string pad(depth * 2, ' ');
    o << pad << "{";
    bool first = true;
    // The comma goes in front of a field, not behind it, because a field can't know whether
    // another one follows. `v` is written as it stands, so it must already be JSON; plain strings
    // have to pass through quote first.
    auto field = [&](const std::string& k, const std::string& v) {
        o << (first ? "" : ",") << "\n" << pad << "  " << quote(k) << ": " << v;
        first = false;
    };
    if (n.type != "Node")
        field("type", quote(n.type));
    if (!n.name.empty())
        field("name", quote(n.name));
    for (const auto& [k, v] : n.keys)
        field(k, v);
    if (!n.tracks.empty()) {
        std::string t = "{";
        // A track with two key frames comes out as "scale": [[0, 0.3, "quadOut"], [18, 1.3]]; an
        // empty ease drops the third element.
        for (size_t i = 0; i < n.tracks.size(); ++i) {
            t += (i ? ", " : "") + quote(n.tracks[i].first) + ": [";
            for (size_t j = 0; j < n.tracks[i].second.size(); ++j) {
                const Key& key = n.tracks[i].second[j];
                t += (j ? ", " : "") + std::string("[") + std::to_string(key.frame) + ", " + key.value;
                if (!key.ease.empty())
                    t += ", " + quote(key.ease);
                t += "]";
            }
            t += "]";
        }
        field("tracks", t + "}");
    }
    if (!n.children.empty()) {
        // The children stream directly instead of going through `field`, which takes a finished
        // string, so the comma test is repeated here.
        o << (first ? "" : ",") << "\n" << pad << "  \"children\": [\n";
        for (size_t i = 0; i < n.children.size(); ++i) {
            write(o, n.children[i], depth + 2);
            o << (i + 1 < n.children.size() ? ",\n" : "\n");
        }
        o << pad << "  ]";
        first = false;
    }
    o << "\n" << pad << "}";
}

}  // namespace

std::string num(double v) {
    char buf[32];
    // Sines and cosines leave tiny remainders where 0 is meant, and a negative zero would print
    // with its sign; both become "0". 0.3333333 gives "0.333333".
    std::snprintf(buf, sizeof buf, "%.6g", std::abs(v) < 1e-9 ? 0.0 : v);
    return buf;
}

std::string pair(double a, double b) { return "[" + num(a) + ", " + num(b) + "]"; }
// Nothing is escaped, so `s` must hold no quotation marks, backslashes or control characters.
std::string quote(const std::string& s) { return "\"" + s + "\""; }

LNode sprite(const std::string& name, const std::string& image) {
    LNode n;
    n.type = "Sprite";
    n.name = name;
    n.set("image", quote("images/plist/" + image));
    return n;
}

LNode group(const std::string& name) {
    LNode n;
    n.name = name;
    return n;
}

TextFile layout(const std::string& path, const LNode& root, int duration) {
    std::ostringstream o;
    o << "{\n  \"root\":\n";
    write(o, root, 2);
    // A duration of 30 gives "animation0": [0, 30]; 0 or less leaves the timeline out.
    if (duration > 0)
        o << ",\n  \"timeline\": {\"duration\": " << duration << ", \"animations\": {\"animation0\": [0, "
          << duration << "]}}";
    o << "\n}\n";
    return {path, o.str()};
}

LNode text(const std::string& name, const std::string& font, const std::string& words, double x, double y) {
    LNode n;
    n.type = "Text";
    n.name = name;
    n.set("font", quote(font)).set("text", quote(words)).set("align", quote("center")).set("position", pair(x, y));
    return n;
}

// A wide button of `colour` ("green", "orange", "blue", "red") with a label.
LNode wideButton(const std::string& name, const std::string& colour, const std::string& label, double x, double y) {
    LNode n;
    n.type = "Button";
    n.name = name;
    const std::string base = "images/plist/dialog1/btn_" + colour + "_";
    n.set("normal", quote(base + "normal.png")).set("pressed", quote(base + "pressed.png"));
    n.set("disabled", quote(base + "disabled.png"));
    n.set("text", quote(label)).set("font", quote("Font/text.fnt")).set("position", pair(x, y));
    return n;
}

// A round button of `colour` with a white icon over it (none for an empty `icon`).
LNode roundButton(const std::string& name, const std::string& colour, const std::string& icon, double x, double y) {
    LNode n;
    n.type = "Button";
    n.name = name;
    const std::string base = "images/plist/dialog1/btn_round_" + colour + "_";
    n.set("normal", quote(base + "normal.png")).set("pressed", quote(base + "pressed.png"));
    n.set("position", pair(x, y));
    // add returns the stored child, so this position goes to the icon and not to the button.
    if (!icon.empty()) n.add(sprite("icon", "dialog1/" + icon + ".png")).set("position", pair(52, 54));
    return n;
}

double dialogFrame(LNode& root, const std::string& panel, double halfW, double halfH, const std::string& titleName,
                   const std::string& title, double ribbonDrop, double closeInset) {
    root.set("size", pair(kDesignWidth, kDesignHeight));
    root.add(sprite("panel", "dialog1/" + panel + ".png")).set("position", pair(kDesignCentreX, kDesignCentreY));
    // y grows upwards, so adding halfH reaches the panel's top edge. With halfH 300 and ribbonDrop
    // 40 the ribbon sits 260 above the middle.
    const double ribbonY = kDesignCentreY + halfH - ribbonDrop;
    // The chained set works on a reference into root.children, which the next add may invalidate,
    // so none is kept.
    root.add(sprite("title_ribbon", "dialog1/title_ribbon.png")).set("position", pair(kDesignCentreX, ribbonY));
    root.add(text(titleName, "Font/title.fnt", title, kDesignCentreX, ribbonY + 10)).set("scale", num(0.8));
    root.add(roundButton("btn_close", "red", "icon_close", kDesignCentreX + halfW - closeInset, ribbonY + 34))
        .set("scale", num(0.75));
    return ribbonY;
}

}  // namespace contentgen
