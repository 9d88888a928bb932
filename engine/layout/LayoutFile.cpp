// Layout-file parsing: JSON through RapidJSON, timeline tracks collected from the node tree.
#include "engine/layout/internal/LayoutFile.h"

#include "engine/base/FileUtils.h"
#include "engine/base/JsonParser.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace engine::layout {

namespace {

// Turns the text of a layout file into a shared LayoutFile and keeps it by name. LayoutFile::load
// answers from the cache or reads the text and hands it to parse, which reads the "root" object
// twice: LayoutNode::read makes the nodes for building trees, and Collector gathers the tracks
// into the timeline. The "timeline" object is read after that, because its duration replaces the
// one Collector worked out and the default animation needs the final value. sampleTrack then reads
// values from the finished tracks, relying on keys that are sorted and not empty, as readTrack
// leaves them.
const std::map<std::string, TrackProperty> kProperties = {
    {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
    {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
    {"color", TrackProperty::Color},       {"visible", TrackProperty::Visible},
    {"frame", TrackProperty::Frame}};

// Matched exactly, upper and lower case included. A name not listed here is logged by readTrack
// and its key stays linear.
const std::map<std::string, KeyEase> kEases = {
    {"linear", KeyEase::Linear},       {"sineIn", KeyEase::SineIn},   {"sineOut", KeyEase::SineOut},
    {"sineInOut", KeyEase::SineInOut}, {"quadIn", KeyEase::QuadIn},   {"quadOut", KeyEase::QuadOut},
    {"quadInOut", KeyEase::QuadInOut}, {"backOut", KeyEase::BackOut}, {"step", KeyEase::Step}};

// Checks the JSON type before writing, so on false `key` is unchanged and the caller can skip that
// key alone. Numbers are stored as written, without a range check: an opacity of 300 stays 300
// here.
bool readKeyValue(TrackProperty property, const rapidjson::Value& v, KeyFrame& key) {
    switch (property) {
        case TrackProperty::Position:
            if (!v.IsArray() || v.Size() < 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
            key.value[0] = v[0].GetFloat();
            key.value[1] = v[1].GetFloat();
            return true;
        case TrackProperty::Scale:
            // One number scales both axes: 1.5 is stored as (1.5, 1.5), the same as [1.5, 1.5].
            if (v.IsNumber()) {
                key.value[0] = key.value[1] = v.GetFloat();
                return true;
            }
            if (!v.IsArray() || v.Size() < 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
            key.value[0] = v[0].GetFloat();
            key.value[1] = v[1].GetFloat();
            return true;
        case TrackProperty::Rotation:
        case TrackProperty::Opacity:
            if (!v.IsNumber()) return false;
            key.value[0] = v.GetFloat();
            return true;
        case TrackProperty::Color: {
            Color3B c;
            if (!readColor(v, c)) return false;
            // Channels are kept as floats from 0 to 255, so colours are interpolated by the same
            // code as the other numbers.
            key.value[0] = c.r;
            key.value[1] = c.g;
            key.value[2] = c.b;
            return true;
        }
        case TrackProperty::Visible:
            if (!v.IsBool()) return false;
            key.flag = v.GetBool();
            return true;
        case TrackProperty::Frame:
            if (!v.IsString()) return false;
            key.text = v.GetString();
            return true;
    }
    return false;
}

// Walks the raw JSON and appends to the timeline's tracks and duration. It holds references to the
// path and the output, so it must not outlive either; parse uses it as a temporary.
class Collector {
public:
    Collector(const std::string& path, TimelineData& out) : _path(path), _out(out) {}

    // Depth first, a node's own tracks before its children's. `nodePath` is one vector shared by
    // the whole recursion: each child pushes its step and pops it afterwards, so it is unchanged
    // when walk returns. The root's own tracks have an empty path.
    void walk(const rapidjson::Value& node, std::vector<std::string>& nodePath) {
        if (!node.IsObject()) return;
        auto tracks = node.FindMember("tracks");
        if (tracks != node.MemberEnd() && tracks->value.IsObject()) {
            for (auto& m : tracks->value.GetObject()) readTrack(m.name.GetString(), m.value, nodePath);
        }
        auto children = node.FindMember("children");
        if (children == node.MemberEnd() || !children->value.IsArray()) return;
        rapidjson::SizeType index = 0;
        for (auto& child : children->value.GetArray()) {
            auto name = child.IsObject() ? child.FindMember("name") : child.MemberEnd();
            // An empty name counts as unnamed, so the node gets a "#n" step.
            bool named = child.IsObject() && name != child.MemberEnd() && name->value.IsString() &&
                         name->value.GetStringLength() > 0;
            // The index counts named siblings too: children "a", unnamed, "b" give the steps "a",
            // "#1", "b".
            nodePath.push_back(named ? name->value.GetString() : "#" + std::to_string(index));
            walk(child, nodePath);
            nodePath.pop_back();
            ++index;
        }
    }

private:
    // Adds at most one track. A bad key is logged and dropped while the rest of the track is kept;
    // an unknown property drops the whole track.
    void readTrack(const std::string& property, const rapidjson::Value& keys,
                   const std::vector<std::string>& nodePath) {
        auto p = kProperties.find(property);
        // For log messages only: the last step of the path, not the full path.
        std::string where = nodePath.empty() ? "root" : nodePath.back();
        if (p == kProperties.end()) {
            log("layout \"%s\": node \"%s\" has an unknown track \"%s\"", _path.c_str(), where.c_str(),
                property.c_str());
            return;
        }
        if (!keys.IsArray()) return;
        Track track;
        track.property = p->second;
        track.nodePath = nodePath;
        for (auto& k : keys.GetArray()) {
            KeyFrame key;
            const rapidjson::Value* frame = nullptr;
            const rapidjson::Value* value = nullptr;
            const rapidjson::Value* ease = nullptr;
            // A key is either an array, as in [10, 0.5, "sineIn"], or an object with "frame",
            // "value" and "ease". Both end up as the same three pointers, so the checks below
            // serve both; `ease` may stay null.
            if (k.IsArray() && k.Size() >= 2) {
                frame = &k[0];
                value = &k[1];
                if (k.Size() >= 3) ease = &k[2];
            } else if (k.IsObject()) {
                auto f = k.FindMember("frame"), v = k.FindMember("value"), e = k.FindMember("ease");
                if (f != k.MemberEnd()) frame = &f->value;
                if (v != k.MemberEnd()) value = &v->value;
                if (e != k.MemberEnd()) ease = &e->value;
            }
            if (!frame || !value || !frame->IsNumber() || !readKeyValue(track.property, *value, key)) {
                log("layout \"%s\": node \"%s\" has a malformed %s key frame (skipped)", _path.c_str(),
                    where.c_str(), property.c_str());
                continue;
            }
            // Fractional frames round to the nearest and negative ones become 0: 12.5 gives 13, -3
            // gives 0.
            key.frame = std::max(0, static_cast<int>(std::lround(frame->GetDouble())));
            if (ease && ease->IsString()) {
                auto e = kEases.find(ease->GetString());
                if (e != kEases.end()) key.ease = e->second;
                else log("layout \"%s\": unknown ease \"%s\" (linear used)", _path.c_str(), ease->GetString());
            }
            track.keys.push_back(std::move(key));
        }
        // A track without usable keys is not stored, because placeInTrack takes the first key
        // without checking that there is one.
        if (track.keys.empty()) return;
        // Keys may be written in any order, but sampling scans them forwards. The sort must be
        // stable: of two keys on frame 10, the later in the file holds from frame 10 on, while the
        // earlier is the one the preceding key moves towards. That makes a jump at frame 10.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
        // The last key of the longest track gives the duration when the file states none.
        _out.duration = std::max(_out.duration, track.keys.back().frame);
        _out.tracks.push_back(std::move(track));
    }

    const std::string& _path;
    TimelineData& _out;
};

// A static inside the function is made on first use, so it is ready whenever load or clearCache is
// called. The parses are const because their users share them.
std::unordered_map<std::string, std::shared_ptr<const LayoutFile>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const LayoutFile>> files;
    return files;
}

}  // namespace

// `out` is written only on success, so callers can keep a default in it.
bool readColor(const rapidjson::Value& v, Color3B& out) {
    if (v.IsString()) {
        const char* s = v.GetString();
        // The '#' is optional, but six characters must follow it.
        if (s[0] == '#') ++s;
        if (std::strlen(s) != 6) return false;
        char* end = nullptr;
        unsigned long rgb = std::strtoul(s, &end, 16);
        // strtoul stops at the first character that is not a hex digit, so "12345g" is refused
        // here.
        if (*end != '\0') return false;
        // Each cast keeps the low eight bits: ff8000 shifted by 16 gives ff, shifted by 8 gives
        // ff80 and so 80, and unshifted gives 00.
        out = Color3B(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
        return true;
    }
    // Elements after the third are ignored. Channels are clamped, then rounded: [300, -5, 127.6]
    // gives 255, 0, 128.
    if (v.IsArray() && v.Size() >= 3 && v[0].IsNumber() && v[1].IsNumber() && v[2].IsNumber()) {
        auto channel = [](const rapidjson::Value& c) {
            return static_cast<uint8_t>(std::lround(clampf(c.GetDouble(), 0.0, 255.0)));
        };
        out = Color3B(channel(v[0]), channel(v[1]), channel(v[2]));
        return true;
    }
    return false;
}

// For single lookups: searches from the first key and discards the hint.
SampledValue sampleTrack(const Track& track, float frame) {
    std::size_t first = 0;
    return sampleTrack(track, frame, first);
}

// Flag and text come from the holding key and do not blend. `text` points into the track, so it is
// valid only while the track's keys are. With linear keys of 0 at frame 10 and 100 at frame 20,
// frame 12.5 is a quarter of the way and gives 25.
SampledValue sampleTrack(const Track& track, float frame, std::size_t& hint) {
    SampledValue out;
    const TrackPlace place = placeInTrack(track.keys, frame, hint, interpolates(track.property));
    out.flag = place.key->flag;
    out.text = &place.key->text;
    for (int c = 0; c < 3; ++c) out.value[c] = channelAt(place, c);
    return out;
}

// Works on text alone and does not touch the cache; `path` is stored and used in messages. Only
// text that is not valid JSON, not an object or without a "root" object fails the parse. Faults in
// tracks and animations are logged and skipped.
std::shared_ptr<LayoutFile> LayoutFile::parse(const std::string& json, const std::string& path,
                                              std::string& error) {
    auto file = std::make_shared<LayoutFile>();
    file->path = path;
    JsonParser::Result ok = JsonParser::parse(file->document, json);
    if (!ok.ok) {
        error = ok.message + " at offset " + std::to_string(ok.offset);
        return nullptr;
    }
    if (!file->document.IsObject()) {
        error = "the file is not a JSON object";
        return nullptr;
    }
    auto root = file->document.FindMember("root");
    if (root == file->document.MemberEnd() || !root->value.IsObject()) {
        error = "no \"root\" node";
        return nullptr;
    }
    file->root = LayoutNode::read(root->value);
    std::vector<std::string> nodePath;
    Collector(path, file->timeline).walk(root->value, nodePath);

    auto timeline = file->document.FindMember("timeline");
    if (timeline != file->document.MemberEnd() && timeline->value.IsObject()) {
        const auto& t = timeline->value;
        auto duration = t.FindMember("duration");
        // A stated duration wins even when it is shorter than the tracks: with keys up to frame
        // 40, a duration of 30 gives 30.
        if (duration != t.MemberEnd() && duration->value.IsNumber())
            file->timeline.duration = static_cast<int>(std::lround(clampf(duration->value.GetDouble(), 0.0, 1e7)));
        auto animations = t.FindMember("animations");
        if (animations != t.MemberEnd() && animations->value.IsObject()) {
            for (auto& a : animations->value.GetObject()) {
                const auto& r = a.value;
                // Both frames must be JSON integers, so 10.0 is refused. The range may be a single
                // frame, as in [5, 5], but may not run backwards or start below 0.
                if (!r.IsArray() || r.Size() < 2 || !r[0].IsInt() || !r[1].IsInt() || r[1].GetInt() < r[0].GetInt() ||
                    r[0].GetInt() < 0) {
                    log("layout \"%s\": animation \"%s\" needs [from, to] frames (skipped)", path.c_str(),
                        a.name.GetString());
                    continue;
                }
                file->timeline.animations[a.name.GetString()] = {r[0].GetInt(), r[1].GetInt()};
            }
        }
    }
    // Tracks without a usable named animation get one range over the whole duration, under the
    // name a nested layout plays by default. A file with neither stays empty, as
    // TimelineData::empty() reports.
    if (file->timeline.animations.empty() && !file->timeline.tracks.empty())
        file->timeline.animations["animation0"] = {0, file->timeline.duration};
    return file;
}

// Entries are keyed by the name asked for, not the full path. Failures are not cached, so a later
// call looks for the file again, though logOnce keeps the message from repeating.
std::shared_ptr<const LayoutFile> LayoutFile::load(const std::string& name) {
    auto& files = cache();
    FileUtils& fu = FileUtils::getInstance();
    // Other search paths may hold another file of that name: the parses are for the paths they
    // were found through.
    static unsigned long generation = 0;
    // Must come before the lookup, or a parse found through the old search paths could be
    // returned. Clearing drops only the cache's references; trees and timelines holding a
    // shared_ptr keep their parse.
    if (generation != fu.getSearchGeneration()) {
        files.clear();
        generation = fu.getSearchGeneration();
    }
    if (auto it = files.find(name); it != files.end()) return it->second;
    // Checked apart from parsing so that a missing file is reported as such and not as bad JSON.
    if (fu.fullPathForFilename(name).empty()) {
        logOnce("layout:" + name, "layout \"%s\" not found", name.c_str());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<LayoutFile> file = parse(fu.getStringFromFile(name), name, error);
    if (!file) {
        logOnce("layout:" + name, "layout \"%s\": %s", name.c_str(), error.c_str());
        return nullptr;
    }
    files[name] = file;
    return file;
}

// Files still held elsewhere live on; the next load of a name parses it anew.
void LayoutFile::clearCache() { cache().clear(); }

}  // namespace engine::layout
