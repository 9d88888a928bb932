// A parsed layout file: its JSON, its nodes read for building trees, and its timeline as tracks
// ready to sample. Parsed once per file and shared by every tree and timeline made from it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/layout/internal/LayoutNode.h"
#include "engine/layout/internal/SampleCache.h"

#include <rapidjson/document.h>

#include <cmath>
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

/// A key's easing of the way `t` (0-1) to the next key.
inline float applyKeyEase(KeyEase ease, float t) {
    switch (ease) {
        case KeyEase::Linear: return t;
        case KeyEase::SineIn: return 1 - std::cos(t * kPi / 2);
        case KeyEase::SineOut: return std::sin(t * kPi / 2);
        case KeyEase::SineInOut: return -(std::cos(kPi * t) - 1) / 2;
        case KeyEase::QuadIn: return t * t;
        case KeyEase::QuadOut: return 1 - (1 - t) * (1 - t);
        case KeyEase::QuadInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case KeyEase::BackOut: {
            const float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case KeyEase::Step: return t >= 1 ? 1 : 0;
    }
    return t;
}

/// Where a track stands at a frame: the key that holds there (the last at or before the frame;
/// before the first key, the first) and, past it and before the next key, the next key and how far
/// towards it the frame is, eased by the holding key. A track's numbers at the frame are
/// `lerp(key->value[c], next->value[c], eased)`, or the key's own when `next` is null.
struct TrackPlace {
    const KeyFrame* key = nullptr;
    const KeyFrame* next = nullptr;
    float eased = 0;
};
/// The place of `frame` in `keys` (not empty), searching from `hint` as sampleTrack does. Only
/// numeric tracks interpolate: for `interpolates` false `next` stays null.
inline TrackPlace placeInTrack(const std::vector<KeyFrame>& keys, float frame, std::size_t& hint,
                               bool interpolates) {
    const std::size_t count = keys.size();
    std::size_t i = hint < count && static_cast<float>(keys[hint].frame) <= frame ? hint : 0;
    while (i + 1 < count && static_cast<float>(keys[i + 1].frame) <= frame) ++i;
    hint = i;
    TrackPlace place;
    place.key = &keys[i];
    if (!interpolates || i + 1 >= count || frame <= static_cast<float>(place.key->frame)) return place;
    place.next = &keys[i + 1];
    const float t = (frame - place.key->frame) / static_cast<float>(place.next->frame - place.key->frame);
    place.eased = applyKeyEase(place.key->ease, t);
    return place;
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
/// One number of a track at its place.
inline float channelAt(const TrackPlace& place, int c) {
    return place.next ? lerp(place.key->value[c], place.next->value[c], place.eased) : place.key->value[c];
}
inline bool interpolates(TrackProperty property) {
    return property != TrackProperty::Visible && property != TrackProperty::Frame;
}

struct AnimationRange {
    int from = 0, to = 0;
};

struct TimelineData {
    int duration = 0;
    std::map<std::string, AnimationRange> animations;
    std::vector<Track> tracks;
    /// What its timelines sampled. The engine runs on one thread; the file is shared and
    /// otherwise never changes.
    mutable SampleCache samples;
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
