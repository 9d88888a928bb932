// A purse's hit: 141 gives off a coin to a purse target still in need and stays; 142 dies.
#include "game/pieces/PurseCandySprite.h"

#include "game/pieces/SpawnManager.h"

bool PurseCandySprite::explode(ExplosionReason reason, CandyAndTargetID byId) {
    if (_type != CandyID::Purse) return CandySprite::explode(reason, byId);
    const int target = findTargetIndex(_type);
    engine::Node* layer = effectLayer();
    if (target < 0 || !layer) return true;
    CandySprite* coin = SpawnManager::getInstance()->spawnCandySprite(CandyID::Purse1, _board);
    if (!coin) return true;
    coin->setPosition(positionOn(layer));
    layer->addChild(coin);
    sendCollectable(coin, target);
    return true;
}
