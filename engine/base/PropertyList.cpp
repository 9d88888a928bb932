// Property-list parsing over pugixml.
#include "engine/base/internal/PropertyList.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
const PlistValue kEmpty;

// Sprite sheets and particle files nest three or four levels; building the value tree recurses,
// so a file nested deeper than this is refused before anything is built.
constexpr int kMaxDepth = 64;

pugi::xml_node firstElement(const pugi::xml_node& node) {
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element) child = child.next_sibling();
    return child;
}

pugi::xml_node nextElement(const pugi::xml_node& node) {
    pugi::xml_node next = node.next_sibling();
    while (next && next.type() != pugi::node_element) next = next.next_sibling();
    return next;
}

// How deeply elements nest under `top` (top alone counts 1), walked without recursion; stops
// descending once past `limit`.
int elementDepth(const pugi::xml_node& top, int limit) {
    int depth = 1, deepest = 1;
    pugi::xml_node node = top;
    for (;;) {
        pugi::xml_node child = firstElement(node);
        if (child && depth <= limit) {
            node = child;
            deepest = std::max(deepest, ++depth);
            continue;
        }
        while (node != top && !nextElement(node)) {
            node = node.parent();
            --depth;
        }
        if (node == top) return deepest;
        node = nextElement(node);
    }
}
}

struct PlistBuilder {
    static void build(const pugi::xml_node& node, PlistValue& out) {
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            out._kind = PlistValue::Kind::Dict;
            std::string key;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                if (std::strcmp(child.name(), "key") == 0) {
                    key = child.text().get();
                } else {
                    build(child, out._dict[key]);
                    key.clear();
                }
            }
        } else if (std::strcmp(name, "array") == 0) {
            out._kind = PlistValue::Kind::Array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                out._array.emplace_back();
                build(child, out._array.back());
            }
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            setLeaf(out, PlistValue::Kind::Bool, name);
        } else {
            setLeaf(out, leafKind(name), node.text().get());  // <string>, <real>, <data>, <date>, ...
        }
    }

    static PlistValue::Kind leafKind(std::string_view element) {
        return element == "real" || element == "integer" ? PlistValue::Kind::Number : PlistValue::Kind::String;
    }

    // A bool's text is its element's name.
    static void setLeaf(PlistValue& out, PlistValue::Kind kind, std::string_view text) {
        out._kind = kind;
        out._text = text;
        if (kind == PlistValue::Kind::Bool) out._bool = text == "true";
        if (kind == PlistValue::Kind::Number) out._number = std::strtod(out._text.c_str(), nullptr);
    }
};

namespace {

// What each byte can be to the in-place reader, looked up rather than compared: it reads every
// byte of every sheet.
enum CharClass : uint8_t { kSpace = 1, kNameStart = 2, kName = 4, kTextStop = 8 };

struct CharClasses {
    uint8_t of[256] = {};
    constexpr CharClasses() {
        for (int c = 0; c < 256; ++c) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            bool nameOnly = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
            of[c] = static_cast<uint8_t>((c == ' ' || c == '\t' || c == '\n' || c == '\r' ? kSpace : 0) |
                                         (letter ? kNameStart | kName : 0) | (nameOnly ? kName : 0) |
                                         // text ends at a tag; entities, CR and NUL need the full parser
                                         (c == '<' || c == '&' || c == '\r' || c == 0 ? kTextStop : 0));
        }
    }
};
constexpr CharClasses kChars;

bool is(char c, CharClass what) { return kChars.of[static_cast<unsigned char>(c)] & what; }
bool isXmlSpace(char c) { return is(c, kSpace); }
bool isNameStart(char c) { return is(c, kNameStart); }
bool isNameChar(char c) { return is(c, kName); }

// The plain subset PlistNodes reads in place. Every method returns false at the first thing outside
// it, which the caller takes as "read this with the full parser". The text ends in a NUL, as a
// std::string's does, and no rule takes a NUL: so the loops over bytes stop there without checking
// for the end at every byte.
class InPlaceReader {
public:
    InPlaceReader(const std::string& xml, std::vector<PlistNodes::Node>& nodes)
        : _p(xml.data()), _end(xml.data() + xml.size()), _nodes(nodes) {}

    bool document() {
        if (startsWith("<?xml") && !declaration()) return false;
        skipSpace();
        if (startsWith("<!DOCTYPE") && !doctype()) return false;
        skipSpace();
        if (!startsWith("<plist") || !plistAttributes()) return false;
        skipSpace();
        std::string_view name;
        bool empty = false;
        if (!openTag(name, empty) || !value(std::string_view(), name, empty, 1)) return false;
        skipSpace();
        if (!closeTag("plist")) return false;
        skipSpace();
        return _p == _end;
    }

private:
    // Sheets nest four levels; anything much deeper is left to the full parser and its limit.
    static constexpr int kMaxDepth = 16;
    // Dictionaries up to this size are checked for a repeated key pair by pair, larger ones sorted.
    static constexpr size_t kPairwiseKeys = 16;

    bool startsWith(std::string_view s) const {
        for (size_t i = 0; i < s.size(); ++i)
            if (_p[i] != s[i]) return false;
        return true;
    }
    bool take(char c) {
        if (*_p != c) return false;
        ++_p;
        return true;
    }
    void skipSpace() {
        while (isXmlSpace(*_p)) ++_p;
    }

    // "<?xml ... ?>" at the very start, in UTF-8: another encoding would need converting.
    bool declaration() {
        const char* start = _p;
        while (_p + 1 < _end && !(_p[0] == '?' && _p[1] == '>')) {
            if (*_p == '\0' || (*_p == '<' && _p != start)) return false;
            ++_p;
        }
        if (_p + 1 >= _end) return false;
        std::string_view text(start, _p - start);
        _p += 2;
        size_t encoding = text.find("encoding");
        if (encoding == std::string_view::npos) return true;
        std::string_view rest = text.substr(encoding + 8);
        return rest.substr(0, 8) == "=\"UTF-8\"" || rest.substr(0, 8) == "=\"utf-8\"";
    }

    // "<!DOCTYPE ...>" without an internal subset; a quoted part may not hold a '>', which would
    // need the full parser's reading of where it ends.
    bool doctype() {
        _p += 9;
        for (char quote = 0;; ++_p) {
            const char c = *_p;
            if (c == '\0' || c == '<' || c == '[' || c == ']' || (quote && c == '>')) return false;
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                ++_p;
                return true;
            }
        }
    }

    // After "<plist": plain name="value" pairs, then '>'.
    bool plistAttributes() {
        _p += 6;
        for (;;) {
            if (take('>')) return true;
            if (_p >= _end || !isXmlSpace(*_p)) return false;
            skipSpace();
            if (take('>')) return true;
            if (_p >= _end || !isNameStart(*_p)) return false;
            while (isNameChar(*_p)) ++_p;
            if (!take('=') || !take('"')) return false;
            while (*_p != '"' && *_p != '<' && *_p != '&' && *_p != '\0') ++_p;
            if (!take('"')) return false;
        }
    }

    // "<name>" or "<name/>", without attributes.
    bool openTag(std::string_view& name, bool& empty) {
        if (!take('<') || !isNameStart(*_p)) return false;
        const char* start = _p;
        while (isNameChar(*_p)) ++_p;
        name = std::string_view(start, _p - start);
        empty = take('/');
        return take('>');
    }

    bool closeTag(std::string_view name) {
        if (!take('<') || !take('/') || !startsWith(name)) return false;
        _p += name.size();
        return take('>');
    }

    // An element's text up to its end tag: nothing to decode or normalise, and not blank unless
    // empty (the full parser drops blank text, which is best left to it).
    bool text(std::string_view& out) {
        const char* const start = _p;
        const char* p = start;
        while ((*p == ' ' || *p == '\t' || *p == '\n')) ++p;
        if (*p == '<' && p != start) return false;  // blank
        while (!is(*p, kTextStop)) ++p;
        _p = p;
        out = std::string_view(start, p - start);
        return *p == '<';
    }

    bool value(std::string_view key, std::string_view name, bool empty, int depth) {
        if (depth > kMaxDepth) return false;
        const size_t index = _nodes.size();
        _nodes.emplace_back();
        _nodes[index].key = key;
        if (name == "dict" || name == "array") {
            const bool dict = name == "dict";
            _nodes[index].kind = dict ? PlistValue::Kind::Dict : PlistValue::Kind::Array;
            std::string_view pendingKey;  // as in the full reader: the last key since the last value
            for (;;) {
                if (empty) break;
                skipSpace();
                if (startsWith("</")) {
                    if (!closeTag(name)) return false;
                    break;
                }
                std::string_view child;
                bool childEmpty = false;
                if (!openTag(child, childEmpty)) return false;
                if (dict && child == "key") {
                    pendingKey = std::string_view();
                    if (!childEmpty && (!text(pendingKey) || !closeTag("key"))) return false;
                    continue;
                }
                if (!value(pendingKey, child, childEmpty, depth + 1)) return false;
                pendingKey = std::string_view();
            }
            if (dict && repeatsAKey(index)) return false;
        } else if (name == "true" || name == "false") {
            _nodes[index].kind = PlistValue::Kind::Bool;
            _nodes[index].text = name;
            if (!empty && !closeTag(name)) return false;
        } else {
            _nodes[index].kind = PlistBuilder::leafKind(name);
            if (!empty && (!text(_nodes[index].text) || !closeTag(name))) return false;
        }
        _nodes[index].end = static_cast<uint32_t>(_nodes.size());
        return true;
    }

    // A key given twice would merge or replace entries in the full reader's tree.
    bool repeatsAKey(size_t dict) const {
        size_t count = 0;
        for (size_t c = dict + 1; c < _nodes.size(); c = _nodes[c].end) ++count;
        if (count <= kPairwiseKeys) {
            for (size_t a = dict + 1; a < _nodes.size(); a = _nodes[a].end)
                for (size_t b = _nodes[a].end; b < _nodes.size(); b = _nodes[b].end)
                    if (_nodes[a].key == _nodes[b].key) return true;
            return false;
        }
        std::vector<std::string_view> keys;
        keys.reserve(count);
        for (size_t c = dict + 1; c < _nodes.size(); c = _nodes[c].end) keys.push_back(_nodes[c].key);
        std::sort(keys.begin(), keys.end());
        return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
    }

    const char* _p;
    const char* const _end;
    std::vector<PlistNodes::Node>& _nodes;
};

}  // namespace

bool PlistNodes::read(const std::string& xml) {
    _nodes.clear();
    _nodes.reserve(xml.size() / 48);
    if (InPlaceReader(xml, _nodes).document()) return true;
    _nodes.clear();
    return false;
}

void PlistNodes::assign(const PlistValue& value) {
    _nodes.clear();
    assignFrom(value, std::string_view());
}

void PlistNodes::assignFrom(const PlistValue& value, std::string_view key) {
    const size_t index = _nodes.size();
    _nodes.push_back(Node{value._kind, key, std::string_view(), 0});
    if (value._kind == PlistValue::Kind::Dict) {
        for (const auto& [name, entry] : value._dict) assignFrom(entry, name);
    } else if (value._kind == PlistValue::Kind::Array) {
        for (const PlistValue& element : value._array) assignFrom(element, std::string_view());
    } else {
        _nodes[index].text = value._text;
    }
    _nodes[index].end = static_cast<uint32_t>(_nodes.size());
}

size_t PlistNodes::find(size_t dict, std::string_view key) const {
    if (dict >= _nodes.size() || _nodes[dict].kind != PlistValue::Kind::Dict) return npos;
    for (size_t c = dict + 1; c < _nodes[dict].end; c = _nodes[c].end)
        if (_nodes[c].key == key) return c;
    return npos;
}

std::string_view PlistNodes::textOf(size_t index) const {
    if (index >= _nodes.size()) return std::string_view();
    const Node& node = _nodes[index];
    switch (node.kind) {
        case PlistValue::Kind::String:
        case PlistValue::Kind::Number:
        case PlistValue::Kind::Bool: return node.text;
        default: return std::string_view();
    }
}

PlistValue PlistNodes::scalar(size_t index) const {
    PlistValue out;
    if (index >= _nodes.size()) return out;
    const Node& node = _nodes[index];
    if (node.kind == PlistValue::Kind::Dict || node.kind == PlistValue::Kind::Array) out._kind = node.kind;
    else if (node.kind != PlistValue::Kind::None) PlistBuilder::setLeaf(out, node.kind, node.text);
    return out;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (_kind != Kind::Dict) return kEmpty;
    auto it = _dict.find(key);
    return it == _dict.end() ? kEmpty : it->second;
}

bool PlistValue::has(const std::string& key) const {
    return _kind == Kind::Dict && _dict.count(key) > 0;
}

std::string PlistValue::asString(const std::string& fallback) const {
    return _kind == Kind::String || _kind == Kind::Number || _kind == Kind::Bool ? _text : fallback;
}

double PlistValue::asNumber(double fallback) const {
    switch (_kind) {
        case Kind::Number: return _number;
        case Kind::Bool: return _bool ? 1 : 0;
        case Kind::String: {
            char* end = nullptr;
            double v = std::strtod(_text.c_str(), &end);
            return end != _text.c_str() ? v : fallback;
        }
        default: return fallback;
    }
}

int PlistValue::asInt(int fallback) const {
    double v = asNumber(fallback);
    if (v != v) return fallback;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

bool PlistValue::asBool(bool fallback) const {
    switch (_kind) {
        case Kind::Bool: return _bool;
        case Kind::Number: return _number != 0;
        case Kind::String: return _text == "true" || _text == "YES" || std::atof(_text.c_str()) != 0;
        default: return fallback;
    }
}

bool PlistValue::parse(const std::string& xml, PlistValue& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = doc.child("plist");
    pugi::xml_node top = root ? root.find_child([](pugi::xml_node n) {
        return n.type() == pugi::node_element;
    }) : pugi::xml_node();
    if (!top) {
        error = "no <plist> element with a value";
        return false;
    }
    if (elementDepth(top, kMaxDepth) > kMaxDepth) {
        error = "elements nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return false;
    }
    out = PlistValue();
    PlistBuilder::build(top, out);
    return true;
}

namespace {

// The next number of a brace string from `p` on, as strtof reads it, or false at the end. Plain
// decimals whose value a float holds exactly, which is what sheet writers put there, are read
// here; anything else (an exponent, hex, inf, a long or inexact fraction) goes to strtof itself.
bool nextBraceNumber(const char*& p, const char* end, float& out) {
    static const double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    while (p < end && *p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) {
            ++p;
            continue;
        }
        const char* q = p;
        const bool negative = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        uint64_t mantissa = 0;
        int digits = 0, fractionDigits = 0;
        for (; q < end && *q >= '0' && *q <= '9'; ++q, ++digits) mantissa = mantissa * 10 + (*q - '0');
        if (q < end && *q == '.') {
            for (++q; q < end && *q >= '0' && *q <= '9'; ++q, ++digits, ++fractionDigits)
                mantissa = mantissa * 10 + (*q - '0');
        }
        const bool letterNext = q < end && ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z');
        if (!letterNext && digits == 0) {
            ++p;  // a lone sign or point
            continue;
        }
        if (!letterNext && digits <= 15 && fractionDigits <= 10) {
            const double exact = static_cast<double>(mantissa);
            const float value = static_cast<float>(exact / kPowersOfTen[fractionDigits]);
            if (fractionDigits == 0 || static_cast<double>(value) * kPowersOfTen[fractionDigits] == exact) {
                out = negative ? -value : value;
                p = q;
                return true;
            }
        }
        const std::string rest(p, end);
        char* stop = nullptr;
        const float value = std::strtof(rest.c_str(), &stop);
        if (stop == rest.c_str()) {
            ++p;
            continue;
        }
        out = value;
        p += stop - rest.c_str();
        return true;
    }
    return false;
}

// Up to `count` numbers of `text` into `out`; how many there were.
int braceNumbers(std::string_view text, float* out, int count) {
    const char* p = text.data();
    const char* end = p + text.size();
    int n = 0;
    while (n < count && nextBraceNumber(p, end, out[n])) ++n;
    return n;
}

}  // namespace

std::vector<float> parseBraceNumbers(std::string_view text) {
    std::vector<float> numbers;
    const char* p = text.data();
    const char* end = p + text.size();
    float value = 0;
    while (nextBraceNumber(p, end, value)) numbers.push_back(value);
    return numbers;
}

Vec2 parseBracePoint(std::string_view text) {
    float n[2];
    return braceNumbers(text, n, 2) == 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size parseBraceSize(std::string_view text) {
    float n[2];
    return braceNumbers(text, n, 2) == 2 ? Size(n[0], n[1]) : Size();
}

Rect parseBraceRect(std::string_view text) {
    float n[4];
    return braceNumbers(text, n, 4) == 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

}  // namespace engine
