// The factory of the board's visual objects: pieces of the right class for an identifier, effect
// nodes by effect number, looping animations by kind, and the recycled floating points labels.
#pragma once

#include "game/common/BoosterType.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/List.h"
#include "game/pieces/CandyList.h"

#include <cstdint>

namespace engine {
class Label;
class Node;
}  // namespace engine

class PieceBoard;
class CandySprite;

/// The looping animations, each with its layout file (`animationSpriteFile`).
enum class AnimationSpriteType : int32_t {
    DropBox = 1,         ///< "effect/efx_DropBox.csb": the drop exits on the board
    RaccoonNormal = 2,   ///< "effect/efx_ani_Raccoon_normal.csb": the target bar's mascot
    RaccoonSpecial = 3,  ///< "effect/efx_ani_Raccoon_special.csb": the cheering mascot
    Wave = 4,            ///< "effect/wave_effect.csb": the water surface
    TopLevelMark = 5,    ///< "effect/markTopLevel.csb": the highest level on the map
};

/// Effect numbers of the effect table beyond the per-identifier ones (which use the piece's own
/// identifier, or its colour 1..6 for jewels).
namespace EffectID {
constexpr int None = 0;
constexpr int Cross = 145;
constexpr int BigCross = 146;
constexpr int BigBomb = 147;
constexpr int Hammer = 148;
constexpr int NoEffect = 149;  ///< listed, but gives no effect
constexpr int Count = 150;     ///< entries of the effect table, 0..149
}  // namespace EffectID

/// File of effect `number` ("" for none and for numbers outside the table). A ".csb" name is a
/// layout with a timeline; any other name a frame of a loaded sheet.
const char* effectFileName(int number);
/// The effect number a piece of identifier `id` shows when it explodes as itself, 0 for none.
int pieceEffectNumber(CandyAndTargetID id);
/// The effect number of an explosion of kind `animType` of a piece `id`, 0 for none.
int explosionEffectNumber(ExplosionAnimType animType, CandyAndTargetID id);
/// The effect number shown when a booster is used in play, 0 for none.
int boosterUseEffectNumber(BoosterType type);
/// The layout of an animation kind, "" for a kind without one.
const char* animationSpriteFile(AnimationSpriteType type);

/// One instance for the whole process (`getInstance`). The returned nodes are not added to any
/// parent; the caller places them.
class SpawnManager {
public:
    static SpawnManager* getInstance();
    /// Releases the instance and its pooled labels (tests, and the end of the process).
    static void destroyInstance();

    /// A new piece of the class for `id`, with one reference owned by the caller, initialised for
    /// `board`, unrotated and visible. Never reused; null if it cannot be made.
    CandySprite* spawnCandySprite(CandyAndTargetID id, PieceBoard* board);

    /// A new effect node for `number` (autoreleased), or null: a layout playing its timeline once
    /// from frame 0, or a sprite with the named frame.
    engine::Node* createEffect(int number);
    /// `createEffect` for numbers 1..299, null otherwise.
    engine::Node* spawnEffect(int number);
    /// The effect of an explosion of kind `animType` of a piece `id`, or null.
    engine::Node* spawnCandyExplosionEffect(ExplosionAnimType animType, CandyAndTargetID id);
    /// The effect of using a booster in play, or null.
    engine::Node* spawnBoosterUseEffect(BoosterType type);
    /// The layout of `type` looping its timeline from frame 0 (autoreleased), or null.
    engine::Node* createAnimationSprite(AnimationSpriteType type);

    /// A label showing `points`: the last pooled one if any (text replaced, fully opaque), else a
    /// new one. The pool's reference passes to the caller, who hands it back with
    /// `returnScoreLabel`.
    engine::Label* spawnScoreLabel(int points);
    /// A new points label with one reference for the caller.
    engine::Label* createScoreLabel(int points);
    /// Puts a finished label (already removed from the scene) back; the pool keeps its reference.
    void returnScoreLabel(engine::Label* label);
    /// Releases every pooled label.
    void clear();

    /// The pool, last in first out: room for 64 at first, 16 more whenever it is full.
    List<engine::Label*>* _scoreLabels = nullptr;

    static constexpr int kScoreLabelPoolSize = 64;
    static constexpr int kScoreLabelPoolGrowth = 16;

private:
    SpawnManager();
    ~SpawnManager();

    static SpawnManager* _instance;
};
