// Property-list parsing over pugixml.
#include "engine/core/PropertyList.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// operator[] returns a reference, so a missing entry needs an object that outlives the call. This
// one has kind None, so a chained lookup such as root["a"]["b"] ends here again when "a" is
// absent, and the as...() readers then give their fallback.
const PlistValue kEmpty;

// Sprite sheets and particle files nest three or four levels; building the value tree recurses,
// so a file nested deeper than this is refused before anything is built.
constexpr int kMaxDepth = 64;

// Text, comments and other nodes that are not elements are passed over; with no element left the
// result is a null node, which tests false.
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
    // `depth` follows `node` through a depth-first walk: entering a first child adds one, climbing
    // to a parent takes one away. For <array><dict><true/></dict></array> the deepest value is 3.
    int depth = 1, deepest = 1;
    pugi::xml_node node = top;
    for (;;) {
        pugi::xml_node child = firstElement(node);
        // A child is still entered from depth `limit`, so the result can reach limit + 1 (65 for
        // 64) but no more, which is enough for parse() to see that the limit is passed.
        if (child && depth <= limit) {
            node = child;
            deepest = std::max(deepest, ++depth);
            continue;
        }
        // Climbs to the nearest element that has a sibling after it. Testing for `top` first keeps
        // the walk from moving on to the siblings of `top` itself.
        while (node != top && !nextElement(node)) {
            node = node.parent();
            --depth;
        }
        if (node == top) return deepest;
        node = nextElement(node);
    }
}
}

// Must stay outside the unnamed namespace: PlistValue's friend declaration names
// engine::PlistBuilder, and only that type may write the private fields.
struct PlistBuilder {
    // Fills `out` from one element, calling itself for each value inside. It sets only the fields
    // its kind uses and appends to arrays, so `out` has to arrive empty; the depth of the
    // recursion is bounded by the check in parse().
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
                    // The value is built in place under the last key read. Clearing the key
                    // afterwards keeps a value without its own <key> from landing on the previous
                    // entry; it goes under the empty string.
                    build(child, out._dict[key]);
                    key.clear();
                }
            }
        } else if (std::strcmp(name, "array") == 0) {
            out._kind = PlistValue::Kind::Array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                out._array.emplace_back();
                // The reference to the last item stays valid during the call, since the recursion
                // grows only the item's own containers, not this array.
                build(child, out._array.back());
            }
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            out._kind = PlistValue::Kind::Bool;
            out._bool = name[0] == 't';
            out._text = name;
        } else if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
            out._kind = PlistValue::Kind::Number;
            // The text is kept beside the number so that asString() returns it as written: "1.50"
            // stays "1.50".
            out._text = node.text().get();
            out._number = std::strtod(out._text.c_str(), nullptr);
        } else {
            out._kind = PlistValue::Kind::String;  // <string>, <data>, <date>
            out._text = node.text().get();
        }
    }
};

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
            // strtod stops at the first character that does not fit, so "12px" gives 12; only text
            // with no number at its start, such as "abc" or "", gives the fallback.
            return end != _text.c_str() ? v : fallback;
        }
        default: return fallback;
    }
}

int PlistValue::asInt(int fallback) const {
    double v = asNumber(fallback);
    // NaN is the one value unequal to itself. It has to be caught here because it would pass both
    // range tests below, and casting a NaN or an out-of-range double to int is undefined.
    if (v != v) return fallback;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

bool PlistValue::asBool(bool fallback) const {
    switch (_kind) {
        case Kind::Bool: return _bool;
        case Kind::Number: return _number != 0;
        // The words are matched with their exact case; other text counts as true when it starts
        // with a nonzero number, so "1" is true while "yes" and "0" are false.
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
    // Takes the first element inside <plist>, so a comment ahead of the value does no harm.
    pugi::xml_node top = root ? root.find_child([](pugi::xml_node n) {
        return n.type() == pugi::node_element;
    }) : pugi::xml_node();
    if (!top) {
        error = "no <plist> element with a value";
        return false;
    }
    // Has to come before build(), whose recursion would otherwise go as deep as the input asks.
    // `out` is still untouched at this point, as in the failures above.
    if (elementDepth(top, kMaxDepth) > kMaxDepth) {
        error = "elements nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return false;
    }
    out = PlistValue();
    PlistBuilder::build(top, out);
    return true;
}

std::vector<float> parseBraceNumbers(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot is no number: strtof then leaves `end` at `p`, and without this
            // step the loop would never advance.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

Vec2 parseBracePoint(const std::string& text) {
    auto n = parseBraceNumbers(text);
    // Fewer than two numbers give a default point; numbers after the second are ignored.
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size parseBraceSize(const std::string& text) {
    auto n = parseBraceNumbers(text);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size();
}

Rect parseBraceRect(const std::string& text) {
    auto n = parseBraceNumbers(text);
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

}  // namespace engine
