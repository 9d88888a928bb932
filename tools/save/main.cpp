// gleamora-save: writes keys into a save file, to prepare a player's progress for a tour, a test or
// a bug report: `gleamora-save FILE toplevel=95 TotalGold=300 star3=2 MusicOn=false`.
// Keys are those of docs/save-keys.md, spelled as there; a key the game does not read is refused.
#include "engine/base/UserDefault.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Sets named values in a save file from KEY=VALUE arguments. A table pairs each accepted key, or
// numbered family of keys, with a kind, and that kind decides both how the text is checked and
// which store call writes it. The arguments are walked twice: the first pass stops at the first
// bad pair, the second looks each key up again and writes it. The second pass does not test its
// lookup or parsing, so it relies on the first having accepted the very same arguments. The exit
// status is 2 for a refused command line and 1 for a failed write.
enum class Kind { Integer, Integer64, Boolean, Stamp };

struct KnownKey {
    const char* name;  ///< a trailing "%d" takes a number without leading zeros
    Kind kind;
};

// The keys of docs/save-keys.md (a test holds the two together).
const KnownKey kKeys[] = {
    {"toplevel", Kind::Integer},
    {"star%d", Kind::Integer},
    {"score%d", Kind::Integer},
    {"TotalGold", Kind::Integer},
    {"TotalStar", Kind::Integer},
    {"boosterHammer", Kind::Integer},
    {"boosterShuffline", Kind::Integer},
    {"boosterHorizontal", Kind::Integer},
    {"boosterVertical", Kind::Integer},
    {"boosterRubic", Kind::Integer},
    {"bonusBoosterRotor", Kind::Integer},
    {"bonusBoosterBomb", Kind::Integer},
    {"bonusBoosterRubic", Kind::Integer},
    {"CoinBonus%d", Kind::Boolean},
    {"sequenceDayCount", Kind::Integer},
    {"dailyBonusDlgShowed", Kind::Boolean},
    {"LastDailyRewardTime", Kind::Integer64},
    {"time_rate", Kind::Stamp},
    {"rateok", Kind::Boolean},
    {"DailyAds_%d", Kind::Integer64},
    {"DailyTotalAds_%d", Kind::Integer},
    {"bgMusicOn", Kind::Boolean},
    {"soundEffectsOn", Kind::Boolean},
    {"MusicOn", Kind::Boolean},
    {"SoundEffectOn", Kind::Boolean},
    {"totalTime", Kind::Integer},
    {"beforeTime", Kind::Integer64},
    {"WCBeforeTime", Kind::Integer64},
    {"heartCount", Kind::Integer},
};

// These words complete both the key list and the message "the value of KEY must be ...", so each
// has to read well in either place.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Integer: return "a whole number";
        case Kind::Integer64: return "a whole number of seconds";
        case Kind::Boolean: return "true or false";
        case Kind::Stamp: return "a whole number of seconds (kept as 8 bytes)";
    }
    return "";
}

// Tries the table in order. A plain name must match whole; a name with %d matches its stem
// followed by digits up to the end. So "star12" splits into "star" and "12" and is found, while
// "star", "star0", "star03" and "star1x" give null.
const KnownKey* findKey(const std::string& key) {
    for (const KnownKey& known : kKeys) {
        const std::string name = known.name;
        const auto number = name.find("%d");
        if (number == std::string::npos) {
            if (key == name) return &known;
            continue;
        }
        // substr throws when its start lies past the end, so the start is capped at the key's
        // length; a key shorter than the stem is left without digits and skipped.
        const std::string stem = name.substr(0, number), digits = key.substr(std::min(key.size(), stem.size()));
        if (key.compare(0, stem.size(), stem) != 0 || digits.empty() || digits[0] == '0') continue;
        if (digits.find_first_not_of("0123456789") == std::string::npos) return &known;
    }
    return nullptr;
}

void listKeys(std::FILE* out) {
    std::fprintf(out, "keys (%%d: a number, as star3 or DailyAds_1):\n");
    for (const KnownKey& known : kKeys) std::fprintf(out, "  %-20s %s\n", known.name, kindName(known.kind));
}

void usage(std::FILE* out) {
    std::fprintf(out, "usage: gleamora-save FILE KEY=VALUE...\n"
                      "Writes the keys into the save file FILE (docs/save-keys.md says what each means).\n");
    listKeys(out);
}

// Accepts a number only if the whole text is used and the result lies within low and high, both
// included; `number` is written on success alone. With the 32-bit range 2147483647 passes and
// 2147483648 is refused.
bool parseWhole(const std::string& value, std::int64_t low, std::int64_t high, std::int64_t& number) {
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it, so a leftover error would
    // refuse a good value.
    errno = 0;
    const long long parsed = std::strtoll(value.c_str(), &end, 10);
    if (value.empty() || *end || errno || parsed < low || parsed > high) return false;
    number = parsed;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    if (argc < 3) {
        usage(stderr);
        return 2;
    }
    // Every pair is checked before the file is opened: a refused line writes nothing.
    for (int i = 2; i < argc; ++i) {
        const std::string pair = argv[i];
        // The first '=' splits the pair, so a key cannot contain one, but a value reaches its own
        // check with any further ones in it.
        const auto eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "gleamora-save: \"%s\" is not KEY=VALUE\n", argv[i]);
            return 2;
        }
        const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        const KnownKey* known = findKey(key);
        if (!known) {
            std::fprintf(stderr, "gleamora-save: the game reads no key \"%s\"\n", key.c_str());
            listKeys(stderr);
            return 2;
        }
        std::int64_t number = 0;
        const bool fits = known->kind == Kind::Boolean ? value == "true" || value == "false"
                          : known->kind == Kind::Integer ? parseWhole(value, INT32_MIN, INT32_MAX, number)
                                                         : parseWhole(value, INT64_MIN, INT64_MAX, number);
        if (!fits) {
            std::fprintf(stderr, "gleamora-save: the value of %s must be %s, not \"%s\"\n", key.c_str(),
                         kindName(known->kind), value.c_str());
            return 2;
        }
    }
    engine::UserDefault& store = engine::UserDefault::open(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string pair = argv[i];
        const auto eq = pair.find('=');
        const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        const KnownKey* known = findKey(key);
        std::int64_t number = 0;
        // The full 64-bit range serves every numeric kind here: the first pass has already held
        // Integer values to 32 bits, so the cast below loses nothing.
        if (known->kind != Kind::Boolean) parseWhole(value, INT64_MIN, INT64_MAX, number);
        bool written = false;
        switch (known->kind) {
            case Kind::Boolean: written = store.setBoolForKey(key, value == "true"); break;
            case Kind::Integer: written = store.setIntegerForKey(key, static_cast<std::int32_t>(number)); break;
            case Kind::Integer64: written = store.setInteger64ForKey(key, number); break;
            case Kind::Stamp: {
                unsigned char bytes[8];
                // The lowest byte goes first whatever the machine's own order: 258 becomes 2, 1
                // and six zeros. The unsigned cast makes the shift of a negative number well
                // defined.
                for (int b = 0; b < 8; ++b) bytes[b] = static_cast<unsigned char>(static_cast<std::uint64_t>(number) >> (8 * b));
                written = store.setDataForKey(key, bytes, sizeof bytes);
                break;
            }
        }
        if (!written) {
            std::fprintf(stderr, "gleamora-save: cannot write %s to %s\n", key.c_str(), argv[1]);
            return 1;
        }
    }
    store.flush();
    engine::UserDefault::destroyInstance();
    return 0;
}
