// Loading the level file and building levels from the kept document.
#include "game/board/LevelManager.h"

#include "engine/core/FileUtils.h"
#include "engine/core/JsonParser.h"
#include "engine/core/Log.h"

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

std::unique_ptr<Level> LevelManager::getLevel(int index) const {
    if (index < 0 || index >= mLevelCount) return nullptr;
    const rapidjson::Value& levels = mDocument["levels"];
    auto level = std::make_unique<Level>();
    level->init(index + 1, levels[static_cast<rapidjson::SizeType>(index)]);
    return level;
}

bool LevelManager::setCurrentLevel(int number) {
    std::unique_ptr<Level> level = getLevel(number - 1);
    if (!level) return false;
    mCurrentLevel = std::move(level);
    return true;
}
