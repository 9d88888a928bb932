// A level record to and from the JSON members of its events.jsonl line.
#include "game/drive/LevelRecord.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Sha256.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <sstream>

namespace {

using Kind = LevelRecord::Input::Kind;

// Turns a level record into JSON members and back, so that a level kept as a line of text can be
// played again. Writing and reading share one table of kind names and one layout of values for
// each kind, so a change to either side needs the same change on the other. Reading goes through
// small helpers that check a value's JSON type before taking it, and the first one to refuse ends
// the whole read with a reason.
struct KindName {
    Kind kind;
    const char* name;
};
const KindName kKindNames[] = {{Kind::Down, "down"},     {Kind::Move, "move"}, {Kind::Up, "up"},
                               {Kind::Cancel, "cancel"}, {Kind::Key, "key"},   {Kind::Scroll, "scroll"},
                               {Kind::Video, "video"},   {Kind::Hover, "hover"}};

const char* kindName(Kind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    // Not a name in the table, so readInput refuses an input written with it.
    return "?";
}

// Nine significant digits bring a float back exactly.
std::string number(float value) {
    // Room to spare: a long result such as -1.17549435e-38 takes 15 characters and the closing
    // zero.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Returns false in every case, so a caller can set the reason and leave in one statement; `why`
// may be null.
bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// Takes whole numbers only: 7 passes, while 7.0 and "7" are refused. `out` changes only on
// success.
bool readInt(const rapidjson::Value& object, const char* name, long long& out) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsInt64()) return false;
    out = it->value.GetInt64();
    return true;
}

// The array must hold exactly `count` integers. A bad element stops the loop after earlier ones
// have been stored, so `out` is to be used only when this returns true.
bool readFlags(const rapidjson::Value& object, const char* name, int* out, int count) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsArray() || static_cast<int>(it->value.Size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!it->value[i].IsInt()) return false;
        out[i] = it->value[i].GetInt();
    }
    return true;
}

// An input is an array of frame, kind name and the values of that kind: [66,"up",384,600.5] gives
// x and y, while [70,"cancel"] is complete with two elements. Elements beyond those a kind needs
// are ignored, and fields it doesn't use keep their defaults.
bool readInput(const rapidjson::Value& item, LevelRecord::Input& in) {
    if (!item.IsArray() || item.Size() < 2 || !item[0].IsInt64() || item[0].GetInt64() < 0 || !item[1].IsString())
        return false;
    in.frame = static_cast<long>(item[0].GetInt64());
    const std::string name = item[1].GetString();
    bool known = false;
    for (const KindName& k : kKindNames)
        if (name == k.name) {
            in.kind = k.kind;
            known = true;
        }
    if (!known) return false;
    // The size is tested before the element is touched. Any JSON number will do, because a
    // coordinate of 384 is written without a decimal point and parses as an integer.
    auto numberAt = [&](unsigned i) { return i < item.Size() && item[i].IsNumber(); };
    switch (in.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Hover:
            if (!numberAt(2) || !numberAt(3)) return false;
            in.x = item[2].GetFloat();
            in.y = item[3].GetFloat();
            return true;
        case Kind::Cancel: return true;
        case Kind::Scroll:
            if (!numberAt(2) || !numberAt(3) || !numberAt(4)) return false;
            in.x = item[2].GetFloat();
            in.y = item[3].GetFloat();
            in.lines = item[4].GetFloat();
            return true;
        case Kind::Key:
        case Kind::Video:
            if (item.Size() < 4 || !item[2].IsInt() || !item[3].IsInt()) return false;
            in.code = item[2].GetInt();
            in.on = item[3].GetInt() != 0;
            return true;
    }
    return false;
}

}  // namespace

// The level number is not among these members although fromLine requires "level", so whoever
// writes the line must add it. `levels` goes between its quotes unescaped, which suits a hex
// digest or an empty string.
std::string LevelRecord::jsonFields() const {
    std::ostringstream o;
    o << "\"seed\":" << random.seed << ",\"draws\":" << random.draws << ",\"levels\":\"" << levels
      << "\",\"bonus\":[" << bonus[0] << "," << bonus[1] << "," << bonus[2] << "],\"gold\":" << gold
      << ",\"boosters\":[";
    for (int i = 0; i < 5; ++i) o << (i ? "," : "") << boosters[i];
    o << "],\"frames\":" << frames << ",\"input\":[";
    for (std::size_t i = 0; i < input.size(); ++i) {
        const Input& in = input[i];
        o << (i ? "," : "") << "[" << in.frame << ",\"" << kindName(in.kind) << "\"";
        switch (in.kind) {
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
            case Kind::Hover: o << "," << number(in.x) << "," << number(in.y); break;
            case Kind::Cancel: break;
            case Kind::Scroll: o << "," << number(in.x) << "," << number(in.y) << "," << number(in.lines); break;
            case Kind::Key:
            case Kind::Video: o << "," << in.code << "," << (in.on ? 1 : 0); break;
        }
        o << "]";
    }
    o << "]";
    return o.str();
}

bool LevelRecord::fromLine(const std::string& line, LevelRecord& out, std::string* why) {
    rapidjson::Document doc;
    doc.Parse(line.c_str(), line.size());
    if (doc.HasParseError() || !doc.IsObject()) return fail(why, "not a JSON object");
    // "input" is what marks a level record; without it the event's name, if there is one, goes
    // into the reason. The check also makes the later doc["input"] valid, as RapidJSON requires
    // the member to exist there.
    if (!doc.HasMember("input")) {
        auto event = doc.FindMember("event");
        const std::string name = event != doc.MemberEnd() && event->value.IsString() ? event->value.GetString() : "";
        return fail(why, name.empty() ? "not a level line" : "a \"" + name + "\" line, with no record of play");
    }
    // Filled in place of `out`, so a line refused halfway leaves the caller's record as it was.
    LevelRecord record;
    long long level = 0, seed = 0, draws = 0, gold = 0, frames = 0;
    int bonus[3] = {};
    auto levels = doc.FindMember("levels");
    // The type checks come first, so the range tests see values that were really read. A seed may
    // go up to 4294967295, the largest 32-bit unsigned value; gold and the boosters are checked
    // for type alone.
    if (!readInt(doc, "level", level) || !readInt(doc, "seed", seed) || !readInt(doc, "draws", draws) ||
        !readInt(doc, "gold", gold) || !readInt(doc, "frames", frames) || !readFlags(doc, "bonus", bonus, 3) ||
        !readFlags(doc, "boosters", record.boosters, 5) || levels == doc.MemberEnd() || !levels->value.IsString() ||
        seed < 0 || seed > 4294967295LL || draws < 0 || level < 1 || frames < 0)
        return fail(why, "a level record with a field missing or out of range");
    const rapidjson::Value& input = doc["input"];
    if (!input.IsArray()) return fail(why, "a level record whose \"input\" is not a list");
    for (rapidjson::SizeType i = 0; i < input.Size(); ++i) {
        Input in;
        // The reason counts inputs from one, so a bad first element is reported as input 1.
        if (!readInput(input[i], in))
            return fail(why, "a level record whose input " + std::to_string(i + 1) + " cannot be read");
        record.input.push_back(in);
    }
    record.level = static_cast<int>(level);
    record.random.seed = static_cast<unsigned>(seed);
    record.random.draws = static_cast<unsigned long long>(draws);
    record.levels = levels->value.GetString();
    for (int i = 0; i < 3; ++i) record.bonus[i] = bonus[i] != 0;
    record.gold = static_cast<int>(gold);
    record.frames = static_cast<long>(frames);
    out = std::move(record);
    return true;
}

// The file is looked for before it is read, so a missing one gives an empty string and not the
// digest of empty content.
std::string LevelRecord::digestOfLevelFile() {
    const std::string path = "level/levels.json";
    auto& files = engine::FileUtils::getInstance();
    return files.isFileExist(path) ? engine::sha256Hex(files.getStringFromFile(path)) : std::string();
}
