// A bubble's image: drawn larger than its cell so that it covers the piece under it.
#include "game/pieces/BubbleCandySprite.h"

void BubbleCandySprite::updateImage() {
    updateBaseImage();
    setScale(1.2f);
}
