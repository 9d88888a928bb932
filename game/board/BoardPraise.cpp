// Praise: the text shown over the play field after a big turn, a shuffle or when the bonus phase
// starts, with its sound.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "game/common/Math.h"
#include "game/progress/SoundManager.h"

namespace {

// Entries 0 to 3 share their order with praiseSound, so reorder both together; the last two are
// reached through the type's value.
const char* const praiseName[6] = {
    "images/plist/text/praise_awesome.png", "images/plist/text/praise_brilliant.png",
    "images/plist/text/praise_great.png",   "images/plist/text/praise_nice.png",
    "images/plist/text/praise_shuffline.png", "images/plist/text/label_sparkvolt.png",
};
const SoundEffect praiseSound[4] = {SoundEffect::awesome, SoundEffect::brilliant, SoundEffect::great,
                                   SoundEffect::nice};

}  // namespace

void Board::showPraise(TextType type) {
    // Skips past the praise words: a type of value 1 gives entry 4, value 2 entry 5. Praise
    // replaces this index below.
    int index = static_cast<int>(type) + 3;
    bool withSound = type == TextType::BonusTime;
    SoundEffect sound = SoundEffect::bonustime;
    if (type == TextType::Praise) {
        // One draw serves both arrays, so the word shown and the sound heard match.
        index = Math::random(4);
        sound = praiseSound[index];
        withSound = true;
    }
    if (engine::Sprite* praise = engine::Sprite::createWithSpriteFrameName(praiseName[index])) {
        praise->setPosition(engine::Vec2::ZERO);
        _praiseLayer->addChild(praise);
        // The text grows, holds, shrinks a little and holds again, then removes itself after 1.5 s
        // (0.2 + 0.4 + 0.5 + 0.4).
        praise->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.2f, 2), engine::DelayTime::create(0.4f),
            engine::ScaleTo::create(0.5f, 1.5f), engine::DelayTime::create(0.4f),
            engine::RemoveSelf::create(), nullptr));
    }
    // Outside the sprite check, so the sound plays even when no image could be created; a shuffle
    // stays silent.
    if (withSound) SoundManager::playEffectSound(sound);
}
