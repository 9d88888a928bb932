// Loading the level file and building levels from the kept document.
#include "game/board/LevelManager.h"

#include "engine/core/FileUtils.h"
#include "engine/core/JsonParser.h"
#include "engine/core/Log.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <stdexcept>

namespace {
LevelManager* sInstance = nullptr;

void reportUnusable(const std::string& source, const std::string& why, std::string* error = nullptr) {
    if (error) *error = "\"" + source + "\": " + why;
    else engine::log("%s: %s; no levels loaded", source.c_str(), why.c_str());
}
}  // namespace

LevelManager* LevelManager::getInstance() {
    if (!sInstance) {
        sInstance = new LevelManager();
        sInstance->load();
    }
    return sInstance;
}

void LevelManager::destroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

void LevelManager::load() {
    const std::string path = "level/levels.json";
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        mDocument.SetObject();
        mLevelCount = 0;
        reportUnusable(path, "not found in the content folders");
        return;
    }
    loadFromText(files.getStringFromFile(path), path);
}

bool LevelManager::loadFromText(const std::string& text, const std::string& source, std::string* error) {
    mLevelCount = 0;
    mOnlyIndex = -1;
    mCurrentLevel.reset();  // it came from the old file (a game that holds it keeps it)
    const engine::JsonParser::Result parsed = engine::JsonParser::parse(mDocument, text);
    if (!parsed.ok) {
        std::string why = "not valid JSON (" + parsed.message + " at byte " + std::to_string(parsed.offset) + ")";
        mDocument.SetObject();
        reportUnusable(source, why, error);
        return false;
    }
    const rapidjson::Value* levels = nullptr;
    if (mDocument.IsObject()) {
        auto it = mDocument.FindMember("levels");
        if (it != mDocument.MemberEnd() && it->value.IsArray()) levels = &it->value;
    }
    if (!levels) {
        reportUnusable(source, "has no \"levels\" array", error);
        return false;
    }
    int size = static_cast<int>(levels->Size());
    mLevelCount = size < kMaxLevelCount ? size : kMaxLevelCount;
    return true;
}

namespace {

// Reads a level file without building it: checks it is valid JSON with a "levels" array (the
// first member of that name, as a lookup finds it), counts the levels and notes where level
// `wanted` (0-based) begins and ends in the text when it is an object.
class LevelScan : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LevelScan> {
public:
    using Stream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;
    LevelScan(const Stream& stream, int wanted) : _stream(stream), _wanted(wanted) {}

    bool Default() {  // any scalar
        value(false);
        return true;
    }
    bool StartObject() {
        value(true);
        if (_depth == 0) _rootIsObject = true;
        return ++_depth <= engine::JsonParser::kMaxDepth;  // deeper: a parse error, reported whole below
    }
    bool EndObject(rapidjson::SizeType) {
        --_depth;
        if (_recording && _depth == 2) {
            _end = _stream.Tell();
            _recording = false;
        }
        return true;
    }
    bool StartArray() {
        if (value(false)) _inLevels = _hasLevels = true;
        return ++_depth <= engine::JsonParser::kMaxDepth;
    }
    bool EndArray(rapidjson::SizeType) {
        --_depth;
        if (_inLevels && _depth == 1) _inLevels = false;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (_depth == 1 && _rootIsObject && !_levelsKeySeen && std::string(text, length) == "levels")
            _levelsKeySeen = _levelsValueNext = true;
        return true;
    }

    bool hasLevels() const { return _hasLevels; }
    int count() const { return _count; }
    bool found() const { return _end > _begin; }
    std::size_t begin() const { return _begin; }
    std::size_t end() const { return _end; }

private:
    // A value begins; true when it is the value of the root's first "levels" member.
    bool value(bool object) {
        if (_depth == 1) {
            const bool levels = _levelsValueNext;
            _levelsValueNext = false;
            return levels;
        }
        if (_inLevels && _depth == 2) {
            if (object && _count == _wanted) {
                _begin = _stream.Tell() - 1;  // the '{' was just read
                _recording = true;
            }
            ++_count;
        }
        return false;
    }

    const Stream& _stream;
    int _wanted;
    int _depth = 0, _count = 0;
    bool _rootIsObject = false, _levelsKeySeen = false, _levelsValueNext = false;
    bool _inLevels = false, _hasLevels = false, _recording = false;
    std::size_t _begin = 0, _end = 0;
};

}  // namespace

bool LevelManager::loadOneFromText(const std::string& text, int number, const std::string& source,
                                   std::string* error) {
    mLevelCount = 0;
    mOnlyIndex = -1;
    rapidjson::MemoryStream memory(text.data(), text.size());
    LevelScan::Stream stream(memory);
    LevelScan scan(stream, number - 1);
    rapidjson::Reader reader;
    // The scan refuses nesting past the limit, so the reader's recursion stays as shallow.
    reader.Parse(stream, scan);
    if (reader.HasParseError()) {
        // The same message as a whole parse gives.
        return loadFromText(text, source, error);
    }
    const int count = scan.count() < kMaxLevelCount ? scan.count() : kMaxLevelCount;
    if (!scan.hasLevels() || number < 1 || number > count || !scan.found()) {
        // Not there, or not an object: the whole file, as loadFromText keeps it.
        return loadFromText(text, source, error);
    }
    if (!engine::JsonParser::parse(mDocument, text.substr(scan.begin(), scan.end() - scan.begin())).ok)
        return loadFromText(text, source, error);
    mLevelCount = count;
    mOnlyIndex = number - 1;
    return true;
}

bool LevelManager::loadForLevel(const std::string& text, const std::string& levelText, const std::string& source,
                                std::string* error) {
    int wanted = 0;
    try {
        std::size_t used = 0;
        wanted = std::stoi(levelText, &used);
        if (used != levelText.size()) wanted = 0;
    } catch (const std::exception&) {
        wanted = 0;
    }
    return wanted > 0 ? loadOneFromText(text, wanted, source, error) : loadFromText(text, source, error);
}

std::unique_ptr<Level> LevelManager::getLevel(int index) const {
    if (index < 0 || index >= mLevelCount) return nullptr;
    if (mOnlyIndex >= 0) {
        if (index != mOnlyIndex) return nullptr;
        auto level = std::make_unique<Level>();
        level->init(index + 1, mDocument);
        return level;
    }
    const rapidjson::Value& levels = mDocument["levels"];
    auto level = std::make_unique<Level>();
    level->init(index + 1, levels[static_cast<rapidjson::SizeType>(index)]);
    return level;
}

const rapidjson::Value* LevelManager::getLevelElement(int index) const {
    if (index < 0 || index >= mLevelCount) return nullptr;
    return &mDocument["levels"][static_cast<rapidjson::SizeType>(index)];
}

bool LevelManager::setCurrentLevel(int number) {
    std::unique_ptr<Level> level = getLevel(number - 1);
    if (!level) return false;
    mCurrentLevel = std::move(level);
    return true;
}
