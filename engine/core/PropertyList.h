// Reads XML property lists (".plist": sprite sheets, particle files) into a small value tree, and
// the brace strings they keep geometry in ("{{1,2},{3,4}}").
#pragma once

#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>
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
    Kind _kind = Kind::None;
    std::string _text;
    double _number = 0;
    bool _bool = false;
    std::map<std::string, PlistValue> _dict;
    std::vector<PlistValue> _array;
};

/// Every number in a brace string, in order: "{{252,1},{251, 181}}" gives 252, 1, 251, 181.
std::vector<float> parseBraceNumbers(const std::string& text);
Vec2 parseBracePoint(const std::string& text);
Size parseBraceSize(const std::string& text);
Rect parseBraceRect(const std::string& text);

}  // namespace engine
