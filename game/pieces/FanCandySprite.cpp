// The fans' leaves: one per new grouping colour exploding next to the fan.
#include "game/pieces/FanCandySprite.h"

#include "engine/scene/Sprite.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/PieceKinds.h"

#include <string>

namespace {
// Lights leaves by colour and breaks the piece once none is dark. A hit passes through the colour
// test, then the search for a dark leaf, and both read the arrays that initialisation resets and a
// lit leaf updates. The order of these names is fixed by the colour digit less one, which picks
// the sprite.
const char* const kLeafColorNames[kColorCount] = {"red", "yellow", "blue", "green", "purple", "orange"};
}

template <int Leaves>
bool FanCandySprite<Leaves>::initWithType(CandyAndTargetID id, PieceBoard* board) {
    for (int i = 0; i < Leaves; ++i) {
        // No colour digit is -1, so a dark leaf never matches in the colour test.
        _leafColors[i] = -1;
        _leafLit[i] = false;
    }
    _currentLeaf = -1;
    return CandySprite::initWithType(id, board);
}

template <int Leaves>
void FanCandySprite<Leaves>::updateImage() {
    setSpriteFrame(getCandySpriteName(CandyID::None));
    removeAllChildren();
    // These pointers lead into the layout just removed; a failed load below leaves them null, and
    // the hit code checks for that.
    for (auto& leaf : _leafSprites)
        for (auto& sprite : leaf) sprite = nullptr;
    engine::Node* layout = loadLayout(layoutName(), LayoutPlay::None);
    if (!layout) return;
    for (int i = 0; i < Leaves; ++i) {
        for (int c = 0; c < kColorCount; ++c) {
            const std::string name = std::string("wing_") + kLeafColorNames[c] + "_" + std::to_string(i);
            _leafSprites[i][c] = dynamic_cast<engine::Sprite*>(findNamed(layout, name));
        }
    }
    const engine::Size& size = getContentSize();
    layout->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(layout);
    for (auto& leaf : _leafSprites)
        for (auto* sprite : leaf)
            if (sprite) sprite->setVisible(false);
}

template <int Leaves>
bool FanCandySprite<Leaves>::isDuplicatedColor(int color) const {
    if (_currentLeaf > Leaves - 1) return false;
    // True means the colour is new, despite the method's name.
    for (int c : _leafColors)
        if (c == color) return false;
    return true;
}

template <int Leaves>
int FanCandySprite<Leaves>::getLeafIndex() {
    for (int i = 0; i < Leaves; ++i) {
        if (!_leafLit[i]) {
            _currentLeaf = i;
            return i;
        }
    }
    return -1;
}

template <int Leaves>
bool FanCandySprite<Leaves>::allLeavesLit() const {
    for (bool lit : _leafLit)
        if (!lit) return false;
    return true;
}

template <int Leaves>
bool FanCandySprite<Leaves>::explode(ExplosionReason reason, CandyAndTargetID byId) {
    if (isColoredForGrouping(byId)) {
        // An id of 23 gives colour 3, so sprite column 2, blue.
        const int color = byId % 10;
        if (isDuplicatedColor(color)) {
            const int leaf = getLeafIndex();
            if (leaf != -1) {
                showHitEffect();
                _leafLit[leaf] = true;
                _leafColors[leaf] = color;
                if (engine::Sprite* sprite = _leafSprites[leaf][color - 1]) sprite->setVisible(true);
            }
        }
    }
    // Tested on every hit, so the hit that lights the last leaf also breaks the fan.
    if (allLeavesLit()) return CandySprite::explode(reason, byId);
    return false;
}

// The bodies are compiled only here; another leaf count needs its own line here and an extern line
// in the header.
template class FanCandySprite<4>;
template class FanCandySprite<5>;
