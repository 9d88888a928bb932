// A parsed layout file: its JSON, its nodes read for building trees, and its timeline as tracks
// ready to sample. Parsed once per file and shared by every tree and timeline made from it.
#pragma once

#include "engine/core/Math.h"
#include "engine/layout/LayoutNode.h"

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::layout {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Frame };
enum class KeyEase { Linear, SineIn, SineOut, SineInOut, QuadIn, QuadOut, QuadInOut, BackOut, Step };

struct KeyFrame {
    int frame = 0;
    float value[3] = {0, 0, 0};  ///< numbers: x y / sx sy / degrees / opacity / r g b
    bool flag = false;           ///< visible
    std::string text;            ///< sprite frame name
    KeyEase ease = KeyEase::Linear;
};

struct Track {
    TrackProperty property = TrackProperty::Position;
    /// From the layout's root to the node: a child's name, or "#n" for the n-th child when unnamed.
    std::vector<std::string> nodePath;
    std::vector<KeyFrame> keys;  ///< sorted by frame
};

/// A track's value at a (possibly fractional) frame.
struct SampledValue {
    float value[3] = {0, 0, 0};
    bool flag = false;
    const std::string* text = nullptr;
};
SampledValue sampleTrack(const Track& track, float frame);
/// The same, searching the keys from `hint` (the key found last time, which a playing timeline
/// keeps per track) when that key is not past `frame`; `hint` becomes the key found.
SampledValue sampleTrack(const Track& track, float frame, std::size_t& hint);
float applyKeyEase(KeyEase ease, float t);

struct AnimationRange {
    int from = 0, to = 0;
};

struct TimelineData {
    int duration = 0;
    std::map<std::string, AnimationRange> animations;
    std::vector<Track> tracks;
    bool empty() const { return tracks.empty() && animations.empty(); }
};

struct LayoutFile {
    std::string path;
    rapidjson::Document document;
    LayoutNode root;  ///< the "root" node, read for building trees
    TimelineData timeline;

    /// Parses the file text; nullptr with `error` set when it is not a layout.
    static std::shared_ptr<LayoutFile> parse(const std::string& json, const std::string& path,
                                             std::string& error);
    /// The cached parse of the file `name` (through FileUtils); nullptr, reported once, when it is
    /// missing or malformed.
    static std::shared_ptr<const LayoutFile> load(const std::string& name);
    static void clearCache();
};

/// Reads "#rrggbb" or [r, g, b]; false when `v` is neither.
bool readColor(const rapidjson::Value& v, Color3B& out);

}  // namespace engine::layout
