// Reads XML property lists (".plist": sprite sheets, particle files) into a small value tree or,
// for the plain files our tools write, in place into a flat list; and the brace strings they keep
// geometry in ("{{1,2},{3,4}}").
#pragma once

#include "engine/base/Geometry.h"

#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One value of a property list. Numbers are kept as double whether written <real> or <integer>;
/// strings keep their text. Missing keys read as empty values, so lookups never fail.
class PlistValue {
public:
    enum class Kind { None, String, Number, Bool, Dict, Array };

    Kind kind() const { return _kind; }
    bool isDict() const { return _kind == Kind::Dict; }

    /// The entry `key` of a dictionary; an empty value when absent or not a dictionary.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    const std::map<std::string, PlistValue>& dict() const { return _dict; }
    const std::vector<PlistValue>& array() const { return _array; }

    /// The value as text (numbers and booleans as written), or `fallback` when empty.
    std::string asString(const std::string& fallback = "") const;
    /// The value as a number; a numeric string is parsed; otherwise `fallback`.
    double asNumber(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asNumber(fallback)); }
    /// The number truncated, clamped to the int range (NaN gives `fallback`).
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;

    /// Parses a whole property-list document; false (with `error` set) when it is not one.
    static bool parse(const std::string& xml, PlistValue& out, std::string& error);

private:
    friend struct PlistBuilder;
    friend class PlistNodes;
    Kind _kind = Kind::None;
    std::string _text;
    double _number = 0;
    bool _bool = false;
    std::map<std::string, PlistValue> _dict;
    std::vector<PlistValue> _array;
};

/// A property list as a flat list of nodes in document order, each value one node whose texts are
/// views: into the document read in place, or into the PlistValue it was taken from (either must
/// outlive the list). Reading in place takes only plain documents: a declaration and a doctype, then
/// dict, array, key, true, false and leaf elements with text that needs no decoding, each dictionary
/// naming a key once. Anything else is refused, and the caller reads it with PlistValue::parse, which
/// takes every form and says what is wrong; both give the same nodes.
class PlistNodes {
public:
    struct Node {
        PlistValue::Kind kind = PlistValue::Kind::None;
        std::string_view key;   ///< the key it is filed under in its dictionary; empty elsewhere
        std::string_view text;  ///< a leaf's text as written ("true" or "false" for a bool)
        uint32_t end = 0;       ///< one past its last descendant: the index of its next sibling
    };

    /// Reads `xml` in place; false, leaving the list empty, when it is outside the plain subset.
    bool read(const std::string& xml);
    /// Takes the nodes of a parsed value; dictionaries come out in key order.
    void assign(const PlistValue& value);

    /// "No such node", which every query below takes as an absent value.
    static constexpr size_t npos = static_cast<size_t>(-1);

    /// The top value is node 0; a node's entries or elements follow it, up to its `end`.
    size_t size() const { return _nodes.size(); }
    const Node& operator[](size_t index) const { return _nodes[index]; }
    /// The entry `key` of the dictionary at `dict`; npos when absent or not a dictionary.
    size_t find(size_t dict, std::string_view key) const;
    /// A leaf's text, as PlistValue::asString gives it; empty for none, a dictionary or an array.
    std::string_view textOf(size_t index) const;
    /// The node as a PlistValue, for its conversions: a leaf whole, a dictionary or array empty.
    PlistValue scalar(size_t index) const;

private:
    void assignFrom(const PlistValue& value, std::string_view key);
    std::vector<Node> _nodes;
};

/// Every number in a brace string, in order: "{{252,1},{251, 181}}" gives 252, 1, 251, 181.
std::vector<float> parseBraceNumbers(std::string_view text);
Vec2 parseBracePoint(std::string_view text);
Size parseBraceSize(std::string_view text);
Rect parseBraceRect(std::string_view text);

}  // namespace engine
