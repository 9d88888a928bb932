// Loading the level file and building levels from the kept document.
#include "game/board/LevelManager.h"

#include "engine/base/FileUtils.h"
#include "engine/base/JsonParser.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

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
    mLevelCount = size < kMaxLevel ? size : kMaxLevel;
    return true;
}

namespace {

// A quick reading of a level file, in one pass that builds nothing: it vouches only for a file the
// full reader surely accepts, and leaves anything unusual (a fault, but also a number of many
// digits, a \u escape of a surrogate, a NUL byte, an escape in a top-level key) to the full
// reader, which says what is wrong. It counts the levels of the root's first "levels" member (as
// a lookup finds it) and notes where level `wanted` (0-based) begins and ends in the text when it
// is an object.
class QuickLevelScan {
public:
    explicit QuickLevelScan(int wanted) : _wanted(wanted) {}

    /// True when the text is surely valid JSON that nests no deeper than the parser allows.
    bool run(const std::string& text);

    bool hasLevels() const { return _hasLevels; }
    int count() const { return _count; }
    bool found() const { return _end > _begin; }
    std::size_t begin() const { return _begin; }
    std::size_t end() const { return _end; }

private:
    using Byte = const unsigned char*;

    // The text ends in a NUL (std::string keeps one past its size), and every loop below stops at
    // a NUL, so no step reads past the end without a bounds check of its own.
    static Byte skipSpace(Byte p) {
        if (*p > ' ') return p;
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        return p;
    }
    static bool isDigit(unsigned char c) { return static_cast<unsigned>(c - '0') < 10u; }

    // `p` is just past the opening quote; the result just past the closing one, or null.
    static Byte skipString(Byte p) {
        for (;;) {
            const unsigned char c = *p++;
            if (c == '"') return p;
            if (c == '\\') {
                switch (*p++) {
                case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                    break;
                case 'u': {
                    unsigned code = 0;
                    for (int i = 0; i < 4; ++i, ++p) {
                        const unsigned char h = *p;
                        unsigned digit;
                        if (isDigit(h)) digit = h - '0';
                        else if (h >= 'a' && h <= 'f') digit = h - 'a' + 10;
                        else if (h >= 'A' && h <= 'F') digit = h - 'A' + 10;
                        else return nullptr;
                        code = code * 16 + digit;
                    }
                    if (code >= 0xD800 && code <= 0xDFFF) return nullptr;  // pairs: the full reader's
                    break;
                }
                default:
                    return nullptr;
                }
            } else if (c < 0x20) {  // a control character, or the end of the text
                return nullptr;
            }
            // Other bytes, UTF-8 or not, pass as the reader passes them.
        }
    }

    // The result is just past the number, or null. Up to 17 digits and an exponent of up to two
    // digits is always far inside a double's range; longer ones the full reader weighs.
    static Byte skipNumber(Byte p) {
        if (*p == '-') ++p;
        Byte digits = p;
        if (*p == '0') ++p;
        else if (isDigit(*p)) do ++p; while (isDigit(*p));
        else return nullptr;
        std::ptrdiff_t count = p - digits;
        if (*p == '.') {
            ++p;
            if (!isDigit(*p)) return nullptr;
            Byte fraction = p;
            do ++p; while (isDigit(*p));
            count += p - fraction;
        }
        if (count > 17) return nullptr;
        if (*p == 'e' || *p == 'E') {
            ++p;
            if (*p == '+' || *p == '-') ++p;
            if (!isDigit(*p)) return nullptr;
            Byte exponent = p;
            do ++p; while (isDigit(*p));
            if (p - exponent > 2) return nullptr;
        }
        return p;
    }

    static Byte skipWord(Byte p, const char* word) {
        for (; *word; ++word, ++p)
            if (*p != static_cast<unsigned char>(*word)) return nullptr;
        return p;
    }

    int _wanted;
    int _count = 0;
    bool _hasLevels = false;
    std::size_t _begin = 0, _end = 0;
};

bool QuickLevelScan::run(const std::string& text) {
    Byte const base = reinterpret_cast<Byte>(text.c_str());
    Byte const last = base + text.size();
    Byte p = base;
    // The reader skips a byte-order mark.
    if (text.size() >= 4 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3;

    bool isObject[engine::JsonParser::kMaxDepth + 1];  // per open container, from depth 1
    int depth = 0;
    bool levelsKeySeen = false, levelsValueNext = false, inLevels = false, recording = false;

value:
    if (depth > 2 && !isObject[depth]) {
        // The bulk of a level file: runs of short whole numbers in the board's arrays, read here
        // without the general path's steps. Anything else goes the general way from where it is.
        for (;;) {
            while (isDigit(p[0]) && p[1] == ',') p += 2;  // most of them: one digit and a comma
            Byte q = p;
            if (*q == '-') ++q;
            if (*q == '0') {
                ++q;
            } else if (isDigit(*q)) {
                Byte digits = q;
                do ++q; while (isDigit(*q));
                if (q - digits > 17) break;
            } else {
                break;
            }
            if (*q == ',') {
                p = q + 1;
            } else if (*q == ']') {
                p = q + 1;
                goto closeArray;
            } else {
                break;
            }
        }
    }
    p = skipSpace(p);
    {
        bool levelsValue = false;
        if (depth > 2) {
            // no level starts here
        } else if (depth == 1) {
            levelsValue = levelsValueNext;
            levelsValueNext = false;
        } else if (inLevels && depth == 2) {
            if (*p == '{' && _count == _wanted) {
                _begin = static_cast<std::size_t>(p - base);
                recording = true;
            }
            ++_count;
        }
        switch (*p) {
        case '{':
            if (++depth > engine::JsonParser::kMaxDepth) return false;
            isObject[depth] = true;
            p = skipSpace(p + 1);
            if (*p == '}') {
                ++p;
                goto closeObject;
            }
            goto key;
        case '[':
            if (levelsValue) inLevels = _hasLevels = true;
            if (++depth > engine::JsonParser::kMaxDepth) return false;
            isObject[depth] = false;
            p = skipSpace(p + 1);
            if (*p == ']') {
                ++p;
                goto closeArray;
            }
            goto value;
        case '"': p = skipString(p + 1); break;
        case 't': p = skipWord(p, "true"); break;
        case 'f': p = skipWord(p, "false"); break;
        case 'n': p = skipWord(p, "null"); break;
        default: p = skipNumber(p); break;
        }
        if (!p) return false;
    }

afterValue:
    p = skipSpace(p);
    if (depth == 0) return p == last;
    if (*p == ',') {
        p = skipSpace(p + 1);
        if (isObject[depth]) goto key;
        goto value;
    }
    if (*p == (isObject[depth] ? '}' : ']')) {
        ++p;
        if (isObject[depth]) goto closeObject;
        goto closeArray;
    }
    return false;

closeObject:
    --depth;
    if (recording && depth == 2) {
        _end = static_cast<std::size_t>(p - base);
        recording = false;
    }
    goto afterValue;

closeArray:
    --depth;
    if (inLevels && depth == 1) inLevels = false;
    goto afterValue;

key:
    if (*p != '"') return false;
    {
        Byte name = p + 1;
        p = skipString(name);
        if (!p) return false;
        if (depth == 1 && !levelsKeySeen) {
            const std::size_t length = static_cast<std::size_t>(p - 1 - name);
            // An escaped name could still spell "levels".
            if (std::memchr(name, '\\', length)) return false;
            if (length == 6 && std::memcmp(name, "levels", 6) == 0) levelsKeySeen = levelsValueNext = true;
        }
    }
    p = skipSpace(p);
    if (*p != ':') return false;
    ++p;
    goto value;
}

}  // namespace

bool LevelManager::loadOneFromText(const std::string& text, int number, const std::string& source,
                                   std::string* error) {
    mLevelCount = 0;
    mOnlyIndex = -1;
    mCurrentLevel.reset();  // it came from the old file (a game that holds it keeps it)
    QuickLevelScan scan(number - 1);
    // Anything the quick reading does not vouch for, the whole parse decides: its message for a
    // broken file, or the whole file kept.
    if (!scan.run(text)) return loadFromText(text, source, error);
    const int count = scan.count() < kMaxLevel ? scan.count() : kMaxLevel;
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
    // Read without exceptions, which the page's build does not catch: anything but a whole number
    // that fits an int (after optional blanks and sign, as std::stoi takes it) is no number.
    int wanted = 0;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(levelText.c_str(), &end, 10);
    if (end != levelText.c_str() && *end == '\0' && errno == 0 && parsed >= INT_MIN && parsed <= INT_MAX &&
        end == levelText.c_str() + levelText.size())
        wanted = static_cast<int>(parsed);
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
    if (mOnlyIndex >= 0) return index == mOnlyIndex ? &mDocument : nullptr;
    return &mDocument["levels"][static_cast<rapidjson::SizeType>(index)];
}

bool LevelManager::setCurrentLevel(int number) {
    std::unique_ptr<Level> level = getLevel(number - 1);
    if (!level) return false;
    mCurrentLevel = std::move(level);
    return true;
}

const std::shared_ptr<Level>& LevelManager::prepareLevel(int number) {
    static const std::shared_ptr<Level> kNone;
    if (mCurrentLevel && mCurrentLevel->mLevelNumber == number) return mCurrentLevel;
    return setCurrentLevel(number) ? mCurrentLevel : kNone;
}
