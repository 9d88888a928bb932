// GameWinDialog: the opening burst, then the stars, the score, the targets and the reward.
#include "game/ui/dialogs/GameWinDialog.h"

#include "engine/actions/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Button.h"
#include "game/board/Level.h"
#include "game/common/Math.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/AdsControl.h"
#include "game/ui/dialogs/TargetRow.h"

#include <algorithm>
#include <string>

// Plays a win in two timed stages. initWithLevel() starts the opening effect, whose last frame
// calls afterOpeningEffect(); that waits, builds the content through initUIs() and drops the
// effect. initUIs() fills the layout, starts one showEffect() per earned star and finally reports
// to _onContentBuilt. The score and that callback therefore have to be set before the content is
// built, not merely before the dialog closes.
GameWinDialog* GameWinDialog::createWithLevel(Level* level) {
    auto* dialog = new GameWinDialog();
    dialog->initWithLevel(level);
    dialog->autorelease();
    return dialog;
}

bool GameWinDialog::initWithLevel(Level* level) {
    _level = level;
    initWithMask(true, kMaskColor);
    _effect = engine::layout::CSLoader::createNode(kOpeningEffect);
    engine::layout::ActionTimeline* timeline =
        _effect ? engine::layout::CSLoader::createTimeline(kOpeningEffect) : nullptr;
    // Both the node and its timeline are needed, since the last-frame callback is what leads to
    // the content. _effect is cleared here so that the later clean-up does not touch a node that
    // was never added.
    if (!_effect || !timeline) {
        // Without its effect the dialog goes straight on to its content.
        if (_effect) _effect = nullptr;
        afterOpeningEffect();
        return true;
    }
    const engine::Size size = getContentSize();
    _effect->setPosition(size.width / 2, size.height / 2);
    addChild(_effect);
    _effect->runAction(timeline);
    timeline->setLastFrameCallFunc([this] { afterOpeningEffect(); });
    timeline->gotoFrameAndPlay(0, false);
    return true;
}

void GameWinDialog::afterOpeningEffect() {
    // Copied into the first callback by value, so that step does not read _level again.
    const int number = _level ? _level->mLevelNumber : 0;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kAdsDelay), engine::CallFunc::create([number] {
            // Levels from 1 up to the limit make their ad request here, 0.1 s after the effect;
            // higher ones make it in initUIs(). The two conditions exclude each other, and number
            // 0, meaning no level, passes neither.
            if (number >= 1 && number <= AdsControl::kEarlyAdsLastLevel) AdsControl::delayFullAds(0, 0);
        }),
        engine::DelayTime::create(kContentDelay), engine::CallFunc::create([this] {
            // Due at 0.1 + 0.3 = 0.4 s. The effect is removed in the same callback, after the
            // content is in place, so _effect is still set while _onContentBuilt runs.
            initUIs();
            if (_effect) {
                _effect->removeFromParent();
                _effect = nullptr;
            }
        }),
        nullptr));
}

void GameWinDialog::initUIs() {
    // _content doubles as the built flag: a second call adds no second layout and does not run
    // _onContentBuilt again.
    if (_content) return;
    _content = loadLayout(kLayoutFile, LayoutPlay::None);
    if (_content) {
        addChild(_content);
        _nextButton = dynamic_cast<engine::ui::Button*>(findNamed(_content, "btn_next"));
        _closeButton = dynamic_cast<engine::ui::Button*>(findNamed(_content, "btn_close"));
        _levelLabel = findNamed(_content, "lbl_level");
        _scoreLabel = findNamed(_content, "lbl_score");
        _rewardNode = findNamed(_content, "node_reward");
        for (int i = 0; i < 3; ++i) {
            _stars[i] = findNamed(_content, "star_" + std::to_string(i + 1));
            if (_stars[i]) _stars[i]->setVisible(false);
        }
        if (_rewardNode) _rewardNode->setVisible(false);

        setNodeText(_levelLabel, "level " + decimal(_level ? _level->mLevelNumber : 0));
        setNodeText(_scoreLabel, decimal(_score));

        TargetRowEntry entries[4];
        // The clamp keeps the loop inside the four-entry arrays: a count of 6 becomes 4, and -1
        // becomes 0.
        const int count = _level ? std::clamp(_level->mTargetCount, 0, 4) : 0;
        for (int i = 0; i < count; ++i) entries[i] = {_level->mTargets[i].target, 0, false};
        TargetNode* nodes[4];
        layOutTargetRow(_content, entries, count, nodes);

        const int stars = _level ? _level->mStar : 0;
        // With three stars the delays are 0, 0.5 and 1.0 s. Each star takes 0.3 s to settle, so
        // they come to rest at 0.3, 0.8 and 1.3 s, and the last burst is removed at about 1.8 s.
        if (stars >= 1 && _stars[0]) showEffect(_stars[0], _stars[0]->getPosition(), 0);
        if (stars >= 2 && _stars[1]) showEffect(_stars[1], _stars[1]->getPosition(), kStarInterval);
        if (stars >= 3) {
            if (_rewardNode) _rewardNode->setVisible(true);
            if (_stars[2]) showEffect(_stars[2], _stars[2]->getPosition(), 2 * kStarInterval);
        }
    } else {
        // Without its layout the dialog still has something to build: an empty content node.
        _content = engine::Node::create();
        addChild(_content);
    }

    const int number = _level ? _level->mLevelNumber : 0;
    if (number > AdsControl::kEarlyAdsLastLevel) {
        const float extra = static_cast<float>(Math::random(100, 301)) / 1000.0f;  // 0.1 .. 0.3 s
        // The wait grows with the stars still to be revealed: three stars give 1.5 s plus 0.1 to
        // 0.3 s, which falls after the third star has settled at 1.3 s.
        AdsControl::delayFullAds(0.5f * (_level ? _level->mStar : 0) + extra, 0);
    }
    if (_onContentBuilt) {
        // Called through a copy, so the callback may replace or clear _onContentBuilt without
        // destroying the function that is running.
        Callback built = _onContentBuilt;
        built();
    }
}

void GameWinDialog::showEffect(engine::Node* node, const engine::Vec2& position, float delay) {
    // The star's own scale in the layout is where it comes to rest.
    const float restScale = node->getScale();
    node->setPosition(position);
    // Read the resting scale before this line; afterwards getScale() would return the doubled
    // value. A star laid out at 0.8 starts at 1.6 and ends at 0.8.
    node->setScale(2.0f * restScale);
    engine::Node* parent = node->getParent();
    node->runAction(engine::Sequence::create(
        engine::Hide::create(), engine::DelayTime::create(delay), engine::Show::create(),
        engine::ScaleTo::create(kStarGrowTime, restScale), engine::CallFunc::create([this, parent, position] {
            engine::Node* burst = loadLayout(kStarEffect, LayoutPlay::Once);
            if (!burst) return;
            // The position is in the star's parent's space, but the burst becomes a child of the
            // dialog, so it goes through world space and back into the dialog's own space.
            burst->setPosition(parent ? parent->convertToWorldSpace(position) : position);
            burst->setPosition(convertToNodeSpace(burst->getPosition()));
            addChild(burst, 2);
            burst->runAction(engine::Sequence::create(engine::DelayTime::create(kStarEffectLife),
                                                      engine::RemoveSelf::create(), nullptr));
        }),
        nullptr));
}
