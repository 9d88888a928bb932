// The spawn pool: pieces of the kind table's classes, the effect tables and the recycled points labels.
#include "game/pieces/SpawnManager.h"

#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/PieceKinds.h"

#include <array>
#include <string>

namespace {

// The length is compared first because `s.size() - t.size()` is unsigned and would wrap for a name
// shorter than the suffix.
bool endsWith(const std::string& s, const char* suffix) {
    std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

using EffectTable = std::array<std::string, EffectID::Count>;

// Entries not assigned here stay empty strings, and `createEffect` gives null for them, as for 0,
// 7 or 149. The index is an effect number, so a new entry has to agree with what
// `pieceEffectNumber`, `explosionEffectNumber` and `boosterUseEffectNumber` return.
EffectTable buildEffectTable() {
    EffectTable t;
    const char* colours[] = {"red", "yellow", "blue", "green", "purple", "orange"};
    for (int c = 1; c <= kColorCount; ++c) {
        const std::string n = std::to_string(c);
        // Four families share one burst per colour: for colour 3, entries 3, 13, 23 and 33 all
        // name "effect/efx_die_Candy_1_3.csb".
        for (int base : {0, 10, 20, 30}) t[base + c] = "effect/efx_die_Candy_1_" + n + ".csb";
        // `colours` holds six names, so `kColorCount` cannot go above 6 without adding to it.
        t[40 + c] = std::string("effect/efx_die_Rubic_") + colours[c - 1] + ".csb";
        t[50 + c] = "effect/efx_die_Candy_5_" + n + ".csb";
        t[60 + c] = "effect/efx_die_Candy_8_" + n + ".csb";
        t[70 + c] = "effect/efx_die_Candy_9_" + n + ".csb";
        t[80 + c] = "effect/efx_die_Candy_7_" + n + ".csb";
        t[90 + c] = "effect/efx_die_Candy_10_" + n + ".csb";
        t[100 + c] = "effect/efx_die_Candy_11_" + n + ".csb";
    }
    for (int s = 1; s <= 5; ++s) t[110 + s] = "effect/efx_die_Block" + std::to_string(s) + ".csb";
    for (int n : {121, 122, 123, 137, 138}) t[n] = "effect/efx_die_gleam.csb";
    t[124] = "effect/efx_die_RotorH.csb";
    t[125] = "effect/efx_die_RotorV.csb";
    t[126] = "effect/efx_die_Bomb.csb";
    for (int n : {127, 143, 144}) t[n] = "effect/efx_die_bubble.csb";
    t[128] = "effect/efx_die_Wired.csb";
    t[129] = "effect/efx_die_circle.csb";
    t[130] = "effect/efx_die_Ice.csb";
    // These are frame names, not layouts: 131 to 134 become "candy_6_1.png" to "candy_6_4.png",
    // which `createEffect` turns into still sprites.
    for (int d = 1; d <= 4; ++d) t[130 + d] = "candy_6_" + std::to_string(d) + ".png";
    t[135] = "effect/efx_die_Dish.csb";
    t[136] = "candy_dish_1.png";
    t[139] = "effect/efx_die_Kettle.csb";
    t[140] = "effect/efx_die_Kettle_1.csb";
    t[141] = "candy_purse.png";
    t[142] = "candy_purse_1.png";
    t[EffectID::Cross] = "effect/efx_die_cross.csb";
    t[EffectID::BigCross] = "effect/efx_bigcross.csb";
    t[EffectID::BigBomb] = "effect/efx_BigBomb.csb";
    t[EffectID::Hammer] = "effect/efx_booster_hammer.csb";
    return t;
}

// The table is built on the first call and kept until the process ends, so the pointers
// `effectFileName` hands out stay valid after it returns.
const EffectTable& effectTable() {
    static const EffectTable table = buildEffectTable();
    return table;
}

}  // namespace

// ---- tables -----------------------------------------------------------------------------------

const char* effectFileName(int number) {
    if (number < 0 || number >= EffectID::Count) return "";
    return effectTable()[number].c_str();
}

int pieceEffectNumber(CandyAndTargetID id) {
    // Jewels and the idle family are reduced to their colour by the last digit, so both use
    // entries 1 to 6.
    if (isNormalJewel(id) || isInColorFamily(id, CandyID::IdleBase)) return id % 10;
    if (id == CandyID::Dish1) return CandyID::Dish;
    if (isColorCube(id) || isBeaker(id) || isTimeBomb(id) || isKettle(id) || isColorBlock(id) ||
        isChameleon(id) || isBlock(id))
        return id;
    // This relies on the identifiers from `Diamond` to `Ice` being consecutive; one added between
    // them would be given its own number as its effect.
    if (id >= CandyID::Diamond && id <= CandyID::Ice) return id;
    switch (id) {
    case CandyID::Dish:
    case CandyID::FanFour:
    case CandyID::FanFive:
    case CandyID::Carafe:
    case CandyID::CarafeFull:
    case CandyID::ShellOpen:
    case CandyID::ShellClosed: return id;
    default: return EffectID::None;
    }
}

// The switch runs on the integer because some kinds (2, 12, 14, 16 to 18) are handled as bare
// numbers. Row, column and bomb blasts borrow the identifiers of the rockets and the bomb as
// effect numbers, so `id` matters only for kinds `Piece` and 2.
int explosionEffectNumber(ExplosionAnimType animType, CandyAndTargetID id) {
    switch (static_cast<int>(animType)) {
    case static_cast<int>(ExplosionAnimType::Piece): return pieceEffectNumber(id);
    case 2: return isNormalJewel(id) ? id % 10 : EffectID::None;
    case static_cast<int>(ExplosionAnimType::Row): return CandyID::RowRocket;
    case static_cast<int>(ExplosionAnimType::Column): return CandyID::ColumnRocket;
    case static_cast<int>(ExplosionAnimType::Bomb): return CandyID::Bomb;
    case static_cast<int>(ExplosionAnimType::Cross): return EffectID::Cross;
    case static_cast<int>(ExplosionAnimType::BigBomb): return EffectID::BigBomb;
    case static_cast<int>(ExplosionAnimType::BigCross): return EffectID::BigCross;
    case 12:
    case static_cast<int>(ExplosionAnimType::Five):
    case 14:
    case 16:
    case 17:
    // These kinds show entry 1 whatever the colour of the piece.
    case 18: return 1;
    default: return EffectID::None;
    }
}

int boosterUseEffectNumber(BoosterType type) {
    switch (type) {
    case BoosterType::Hammer: return EffectID::Hammer;
    case BoosterType::RowRocket: return CandyID::RowRocket;
    case BoosterType::ColumnRocket: return CandyID::ColumnRocket;
    default: return EffectID::None;
    }
}

const char* animationSpriteFile(AnimationSpriteType type) {
    switch (type) {
    case AnimationSpriteType::DropBox: return "effect/efx_DropBox.csb";
    case AnimationSpriteType::RaccoonNormal: return "effect/efx_ani_Raccoon_normal.csb";
    case AnimationSpriteType::RaccoonSpecial: return "effect/efx_ani_Raccoon_special.csb";
    case AnimationSpriteType::Wave: return "effect/wave_effect.csb";
    case AnimationSpriteType::TopLevelMark: return "effect/markTopLevel.csb";
    }
    // Reached only by a value cast from a number without an enumerator; `createAnimationSprite`
    // turns the empty name into null.
    return "";
}

// ---- the instance -----------------------------------------------------------------------------

SpawnManager* SpawnManager::_instance = nullptr;

SpawnManager::SpawnManager() : _scoreLabels(new List<engine::Label*>(kScoreLabelPoolSize)) {}

SpawnManager::~SpawnManager() {
    // `clear` walks the list to release the labels, so it has to run before the list is deleted.
    clear();
    delete _scoreLabels;
}

SpawnManager* SpawnManager::getInstance() {
    if (!_instance) _instance = new SpawnManager();
    return _instance;
}

void SpawnManager::destroyInstance() {
    delete _instance;
    // Without this reset `getInstance` would return the deleted object; with it, the next call
    // makes a new manager with an empty pool.
    _instance = nullptr;
}

CandySprite* SpawnManager::spawnCandySprite(CandyAndTargetID id, PieceBoard* board) {
    CandySprite* piece = constructPiece(id);
    // `init` comes before the typed setup, and a piece that fails it is deleted directly, since it
    // has not been handed to anyone yet.
    if (!piece->init()) {
        delete piece;
        return nullptr;
    }
    // This call is virtual, so the class has the last word on the type: a shell asked for as open
    // still starts closed.
    piece->initWithType(id, board);
    piece->setRotation(0);
    piece->setVisible(true);
    return piece;
}

// ---- effects ----------------------------------------------------------------------------------

engine::Node* SpawnManager::createEffect(int number) {
    const std::string name = effectFileName(number);
    // Covers effect 0, the gaps in the table and numbers outside it.
    if (name.empty()) return nullptr;
    if (endsWith(name, ".ccbi")) return nullptr;
    if (endsWith(name, ".csb")) {
        engine::Node* node = loadLayout(name, LayoutPlay::Once);
        if (node && (number == CandyID::RowRocket || number == CandyID::ColumnRocket)) {
            // The rocket's trail must travel with the rocket rather than stay where it was emitted.
            auto* particle = dynamic_cast<engine::ParticleSystem*>(findNamed(node, "Particle_1"));
            // The cast gives null when the named node is not a particle system, and the layout is
            // then returned unchanged.
            if (particle) particle->setPositionType(engine::ParticlePositionType::Grouped);
        }
        return node;
    }
    return engine::Sprite::createWithSpriteFrameName(name);
}

engine::Node* SpawnManager::spawnEffect(int number) {
    // The range is wider than the table: 150 to 299 pass here, but `effectFileName` gives "" for
    // them, so the result is still null.
    return number >= 1 && number <= 299 ? createEffect(number) : nullptr;
}

engine::Node* SpawnManager::spawnCandyExplosionEffect(ExplosionAnimType animType, CandyAndTargetID id) {
    int number = explosionEffectNumber(animType, id);
    return number == EffectID::None ? nullptr : spawnEffect(number);
}

engine::Node* SpawnManager::spawnBoosterUseEffect(BoosterType type) {
    int number = boosterUseEffectNumber(type);
    return number == EffectID::None ? nullptr : spawnEffect(number);
}

engine::Node* SpawnManager::createAnimationSprite(AnimationSpriteType type) {
    // Rejects 0 and negative values; those above the last kind are caught by the empty name below.
    if (static_cast<int>(type) < 1) return nullptr;
    const std::string name = animationSpriteFile(type);
    if (name.empty()) return nullptr;
    if (endsWith(name, ".csb")) return loadLayout(name, LayoutPlay::Loop);
    return engine::Sprite::createWithSpriteFrameName(name);
}

// ---- points labels ----------------------------------------------------------------------------

engine::Label* SpawnManager::spawnScoreLabel(int points) {
    if (!_scoreLabels->empty()) {
        engine::Label* label = _scoreLabels->last();
        // Taking the last label transfers the pool's reference to the caller, so there is no
        // retain or release here. Only text and opacity are reset; a scale or position changed
        // during use stays as it was.
        _scoreLabels->removeAt(_scoreLabels->count() - 1);
        label->setString(decimal(points));
        label->setOpacity(255);
        return label;
    }
    return createScoreLabel(points);
}

engine::Label* SpawnManager::createScoreLabel(int points) {
    engine::Label* label =
        engine::Label::createWithBMFont("Font/fnt_commen.fnt", decimal(points), engine::TextHAlignment::Center);
    if (!label) return nullptr;
    label->setScale(0.33f);
    // This reference goes round with the label: to the caller, to the pool through
    // `returnScoreLabel`, and is finally dropped by `clear`.
    label->retain();
    return label;
}

void SpawnManager::returnScoreLabel(engine::Label* label) {
    if (!label) return;
    // A full list is replaced by one with 16 more places, so 64 grows to 80, then 96. Only
    // pointers are copied, and the reference counts stay as they are. Each label must be handed
    // back once, or two later callers would share it.
    if (_scoreLabels->count() == _scoreLabels->capacity()) {
        auto* bigger = new List<engine::Label*>(_scoreLabels->capacity() + kScoreLabelPoolGrowth);
        for (engine::Label* l : *_scoreLabels) bigger->add(l);
        delete _scoreLabels;
        _scoreLabels = bigger;
    }
    _scoreLabels->add(label);
}

void SpawnManager::clear() {
    // Only labels now in the pool are released; those still with a caller are untouched and may be
    // returned afterwards.
    for (int i = _scoreLabels->count() - 1; i >= 0; --i) {
        engine::Label* label = _scoreLabels->get(i);
        if (!label) break;
        label->release();
    }
    _scoreLabels->clear();
}
