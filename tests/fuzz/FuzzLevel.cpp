// Fuzz target: a level file read as the game reads it, its first level built on the real board,
// and a few taps drawn from the input played until rest.
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "tests/fuzz/FuzzTarget.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
        return true;
    }();
    (void)ready;
    // A fresh store per input: the bonus stocks an input spends do not change the next one.
    engine::UserDefault::open(engine::UserDefault::kInMemory);
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelManager catalogue;
    if (!catalogue.loadFromText(text, "fuzz.json") || catalogue.getLevelCount() < 1) return 0;
    {
        std::unique_ptr<Level> probe = catalogue.getLevel(0);
        if (probe->mHeight < 1 || probe->mWidth < 1) return 0;
    }
    // The taps and the seed come from the input's last bytes, so a saved input replays exactly.
    unsigned seed = 0;
    for (size_t i = 0; i < size; ++i) seed = seed * 31 + data[i];
    Math::seed(seed);
    const bool bonus[3] = {(seed & 1) != 0, (seed & 2) != 0, (seed & 4) != 0};
    {
        HeadlessDriver session;
        std::string error;
        if (session.start(catalogue, 1, bonus, &error)) {
            for (int t = 0; t < 3 && !session.isEnded(); ++t) {
                const uint8_t b = size > static_cast<size_t>(t) ? data[size - 1 - t] : 0;
                session.tap(b % 11, (b / 11) % 10);
            }
        }
    }
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    return 0;
}
