// What the special-piece and booster files of the board share: the merge flight's timing, the
// sweep's step, and small helpers over pieces and sounds.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/common/ConvertTo.h"
#include "game/common/Math.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/progress/SoundManager.h"

#include <cmath>

namespace boardspecials {

// The merge flight: a short step away from the centre, then into it.
inline constexpr float kMergeOutTime = 0.2667f;
inline constexpr float kMergeInTime = 0.1333f;
inline constexpr float kMergeTime = kMergeOutTime + kMergeInTime;
inline constexpr float kMergeStep = 20;
inline constexpr float kCreateDelay = 0.4f;
inline constexpr float kSweepStep = 0.08f;  // between two rainbow lines

inline bool isWired(const CandySprite* candy) { return candy->_cell && candy->_cell->_isWired; }

// A 20-point step away from `centre` (none when the piece stands on it).
inline engine::Vec2 stepAway(const engine::Vec2& from, const engine::Vec2& centre) {
    const engine::Vec2 d = from - centre;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 1e-3f) return engine::Vec2::ZERO;
    return engine::Vec2(d.x / length * kMergeStep, d.y / length * kMergeStep);
}

// Plays `sound` `delay` seconds from now, as an action of `owner`.
inline void playLater(engine::Node* owner, float delay, SoundEffect sound) {
    owner->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([sound]() { SoundManager::playEffectSound(sound); })));
}

// A colour cube's rainbow line from `from` to `to`, hidden, on `layer`; its own timeline plays once.
inline engine::Node* addRainbowLine(engine::Node* layer, const engine::Vec2& from, const engine::Vec2& to) {
    engine::Node* line = loadLayout("effect/efx_RainbowLine.csb", LayoutPlay::Once);
    if (!line) line = engine::Node::create();
    const engine::Vec2 d = to - from;
    line->setPosition((from + to) * 0.5f);
    line->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    line->setRotation(Math::getRotation(from, to) + 90);
    line->setScaleX(std::sqrt(d.x * d.x + d.y * d.y) / 128);
    line->setVisible(false);
    layer->addChild(line);
    return line;
}

// The shine where a rainbow line strikes, hidden, on `layer`; null without its layout.
inline engine::RefPtr<engine::Node> addRainbowShine(engine::Node* layer, const engine::Vec2& at) {
    engine::RefPtr<engine::Node> shine(loadLayout("effect/efx_shining.csb", LayoutPlay::Once));
    if (shine) {
        shine->setPosition(at);
        shine->setVisible(false);
        layer->addChild(shine.get());
    }
    return shine;
}

inline ConvertTo resolveRandomRocket(ConvertTo convertTo) {
    if (convertTo != ConvertTo::RandomRocket) return convertTo;
    return Math::random() ? ConvertTo::RowRocket : ConvertTo::ColumnRocket;
}

}  // namespace boardspecials
