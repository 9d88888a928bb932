// A circle's image: drawn slightly smaller than a jewel.
#include "game/pieces/CircleCandySprite.h"

void CircleCandySprite::updateImage() {
    setScale(0.9f);
    updateBaseImage();
}
