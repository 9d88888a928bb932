// A dish: ten plates, one sent to the dish target per hit, and a death that frees its 2 by 2
// square.
#include "game/pieces/DishCandySprite.h"

#include "engine/scene/Sprite.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/Cell.h"
#include "game/pieces/PieceBoard.h"
#include "game/pieces/PieceKinds.h"
#include "game/pieces/SpawnManager.h"

#include <string>

// Runs a piece that survives several hits by counting plates down. The count is set before the
// base initialisation; each hit lowers it, hides a sprite and may send a plate flying, and the hit
// that reaches zero hands over to the base explosion. Its death then clears the cells of the
// square and tells the board.
bool DishCandySprite::initWithType(CandyAndTargetID id, PieceBoard* board) {
    _plates = kPlateCount;
    return CandySprite::initWithType(id, board);
}

void DishCandySprite::updateImage() {
    setSpriteFrame(getCandySpriteName(CandyID::None));
    removeAllChildren();
    // The sprites belong to the layout just removed, so the old pointers must not outlive it.
    for (auto& plate : _plateSprites) plate = nullptr;
    if (_type == CandyID::Dish1) {
        setSpriteFrame(getCandySpriteName(CandyID::Dish1));
        return;
    }
    if (_type != CandyID::Dish) return;
    engine::Node* layout = loadLayout("effect/candy_Init_Dish.csb", LayoutPlay::None);
    if (!layout) return;
    for (int i = 0; i < _plates && i < kPlateCount; ++i)
        _plateSprites[i] = dynamic_cast<engine::Sprite*>(findNamed(layout, "dish_" + std::to_string(i + 1)));
    const engine::Size& size = getContentSize();
    layout->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(layout);
}

bool DishCandySprite::explode(ExplosionReason reason, CandyAndTargetID byId) {
    // The count may fall below zero: the tenth hit leaves 0 and starts the death, an eleventh
    // leaves -1 and is refused.
    _plates -= 1;
    if (_plates < 0) return false;
    for (int i = 0; i < kPlateCount; ++i)
        if (_plateSprites[i]) _plateSprites[i]->setVisible(i < _plates);

    const int target = findTargetIndex(_type);
    engine::Node* layer = effectLayer();
    if (target >= 0 && layer) {
        if (CandySprite* plate = SpawnManager::getInstance()->spawnCandySprite(CandyID::Dish1, _board)) {
            engine::Vec2 at = positionOn(layer);
            // The count is already lowered, so it is the index of the plate just lost: 9 after the
            // first hit.
            if (engine::Node* from = _plateSprites[_plates]) at = at + from->getPosition();
            plate->setPosition(at);
            layer->addChild(plate);
            sendCollectable(plate, target);
        }
    }
    if (_plates == 0) CandySprite::explode(reason, byId);
    return true;
}

void DishCandySprite::onDeath(bool /*unused*/, bool /*keepCell*/) {
    if (_cell) {
        Cell* square[4] = {_cell, _cell->_right, _cell->_down, _cell->_down ? _cell->_down->_right : nullptr};
        for (Cell* cell : square) {
            // A cell that already holds another piece keeps it.
            if (cell && cell->_candy == this) {
                cell->_candy = nullptr;
                cell->_candyId = 0;
            }
        }
    }
    _dead = true;
    _exploding = false;
    if (_board) _board->notifyExplodingCandyEnd(this);
    removeFromParent();
    releaseLater(this);
}
