// The two fans: obstacles that light one leaf per new colour exploding next to them and break
// when every leaf is lit. `Leaves` is 4 or 5; the layout names the fan's picture.
#pragma once

#include "game/pieces/CandySprite.h"

template <int Leaves>
class FanCandySprite : public CandySprite {
public:
    static constexpr int kLeafCount = Leaves;

    /// Every leaf dark, no colour, no current leaf; then the base initialisation.
    bool initWithType(CandyAndTargetID id, PieceBoard* board) override;
    /// A hit lights a leaf only for a `byId` of a grouping colour new to this fan; the fan dies
    /// (and the result is the base hit's) once every leaf is lit, otherwise the result is false.
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    /// Loads the fan layout and keeps its leaf sprites, all hidden.
    void updateImage() override;
    bool isExplodableByNeighbor() const override { return true; }
    bool isExplodable() const override { return false; }
    bool isMovable() const override { return false; }
    bool isExplodableBySpecialItem() const override { return false; }
    bool takesHammer() const override { return false; }

    /// True when a leaf is still free and `color` lights none yet: the colour may light a leaf.
    virtual bool isDuplicatedColor(int color) const;
    /// The first dark leaf, also stored in `_currentLeaf`; −1 when all are lit (then
    /// `_currentLeaf` is unchanged).
    virtual int getLeafIndex();

    /// [leaf][colour − 1], colours in the order red, yellow, blue, green, purple, orange; children
    /// of the fan's layout, not owned.
    engine::Sprite* _leafSprites[Leaves][6] = {};
    bool _leafLit[Leaves] = {};
    int _leafColors[Leaves];
    int _currentLeaf = -1;

protected:
    /// The fan's layout file.
    virtual const char* layoutName() const = 0;

private:
    bool allLeavesLit() const;
};

extern template class FanCandySprite<4>;
extern template class FanCandySprite<5>;
