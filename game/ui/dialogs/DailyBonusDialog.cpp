// DailyBonusDialog: the lapsed streak, the grid of days, the countdown and the collect.
#include "game/ui/dialogs/DailyBonusDialog.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/ui/Widget.h"
#include "game/common/BoosterType.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/GameData.h"
#include "game/progress/SoundManager.h"
#include "game/ui/dialogs/BonusNode.h"

#include <cstdio>
#include <string>

// Gold on odd days (5, 10, ... 50), one booster of each kind on the even days of the first ten,
// two on those of the second ten.
const int DailyBonusDialog::kRewardTypes[kDays] = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5};
const int DailyBonusDialog::kRewardCounts[kDays] = {5, 1, 10, 1, 15, 1, 20, 1, 25, 1,
                                                    30, 2, 35, 2, 40, 2, 45, 2, 50, 2};

namespace {

/// Days of the grid a row, and the distance between days.
constexpr int kColumns = 5;
constexpr float kSpacing = 100;
constexpr int kCollectEffectZOrder = 10;
constexpr float kRedrawDelay = 0.4f;
constexpr float kCollectEffectTime = 0.5f;

}  // namespace

std::int64_t DailyBonusDialog::secondsSinceDue(std::int64_t lastRewardTime) {
    const std::int64_t now = engine::wallClockNow();
    const std::int64_t r = now - kSecondsPerDay - lastRewardTime;
    // The day the clocks go back has 25 hours: in its last hour a collect would store the same
    // midnight and be due again at once, for ever. It waits for the next midnight instead.
    if (r > 0 && engine::localMidnight(now) <= lastRewardTime)
        return now - engine::localMidnight(now + kSecondsPerDay);
    return r;
}

DailyBonusDialog::DailyBonusDialog() {
    initWithMask(true, kMaskColor);
    GameData* data = GameData::getInstance();
    _lastDailyRewardTime = data->getLastDailyRewardTime();
    // A whole calendar day without a collect ends the streak. Counted from the midnight two days
    // on, not as 172800 seconds, so the 25-hour day when the clocks go back does not end a streak
    // an hour early (nor the 23-hour one keep it an hour too long).
    const std::int64_t lapsesAt = engine::localMidnight(_lastDailyRewardTime + 2 * kSecondsPerDay + kSecondsPerDay / 2);
    if (engine::wallClockNow() > lapsesAt) data->clearSequenceDay();

    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!root) return;
    addChild(root);
    _btnClose = findNamed(root, "btn_close");
    if (auto* close = dynamic_cast<engine::ui::Widget*>(_btnClose))
        close->addClickEventListener([this](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            this->close();
        });
    _btnCollect = findNamed(root, "btn_collect");
    if (auto* collect = dynamic_cast<engine::ui::Widget*>(_btnCollect)) {
        collect->setEnabled(false);
        collect->setLocalZOrder(collect->getLocalZOrder() + 1);
        collect->addClickEventListener([this](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            onCollectBtnClicked();
        });
    }
    _lblHour = findNamed(root, "lbl_time_hour");
    _lblMinute = findNamed(root, "lbl_time_minute");
    _lblSecond = findNamed(root, "lbl_time_second");
    _lblNext = findNamed(root, "lbl_next");
    if (_lblNext) _nextCaptionX = _lblNext->getPositionX();

    engine::Vec2 origin(0, 0);
    if (engine::Node* mark = findNamed(root, "FileNode1")) {
        origin = mark->getPosition();
        mark->setVisible(false);
    }
    for (int j = 0; j < kDays; ++j) {
        _nodes[j] = BonusNode::create();
        _nodes[j]->setName("day_" + std::to_string(j + 1));  // each day's parts share their names
        _nodes[j]->setPosition(origin.x + (j % kColumns) * kSpacing, origin.y - (j / kColumns) * kSpacing);
        root->addChild(_nodes[j]);
    }
    refresh();
    scheduleUpdate();
}

DailyBonusDialog* DailyBonusDialog::create() {
    auto* dialog = new DailyBonusDialog();
    dialog->autorelease();
    return dialog;
}

void DailyBonusDialog::setCollectEnabled(bool enabled) {
    if (auto* collect = dynamic_cast<engine::ui::Widget*>(_btnCollect)) collect->setEnabled(enabled);
}

void DailyBonusDialog::refresh() {
    setCollectEnabled(false);
    const int streak = GameData::getInstance()->getSequenceDayCount();
    for (int j = 0; j < kDays; ++j) {
        BonusNode* node = _nodes[j];
        if (!node) continue;
        node->_day = j + 1;
        if (j < streak) {
            node->_state = BonusNode::kCollected;
            node->_rewardType = 0;
            node->_rewardCount = 0;
        } else {
            node->_state = j == streak ? BonusNode::kToday : BonusNode::kLater;
            node->_rewardType = kRewardTypes[j];
            node->_rewardCount = kRewardCounts[j];
        }
        node->updateState();
    }
}

DailyBonusDialog::Countdown DailyBonusDialog::countdownTexts(std::int64_t secondsLeft) {
    char hour[16], minute[16], second[16];
    std::snprintf(hour, sizeof hour, "%02d:", static_cast<int>(secondsLeft / 3600));
    std::snprintf(minute, sizeof minute, "%02d:", static_cast<int>(secondsLeft % 3600 / 60));
    std::snprintf(second, sizeof second, "%02d", static_cast<int>(secondsLeft % 60));
    return {hour, minute, second};
}

void DailyBonusDialog::update(float) {
    const std::int64_t r = secondsSinceDue(_lastDailyRewardTime);
    if (r > 0) setCollectEnabled(true);
    // Once due, the countdown stands at zero; the caption says the bonus is ready instead, centred
    // over the collect button, and the zeros are hidden.
    const Countdown left = countdownTexts(r > 0 ? 0 : -r);
    setNodeText(_lblHour, left.hour);
    setNodeText(_lblMinute, left.minute);
    setNodeText(_lblSecond, left.second);
    if (!_lblNext) return;
    const bool due = r > 0;
    for (engine::Node* label : {_lblHour, _lblMinute, _lblSecond})
        if (label) label->setVisible(!due);
    setNodeText(_lblNext, due ? kReadyCaption : kCountdownCaption);
    _lblNext->setPositionX(due && _btnCollect ? _btnCollect->getPositionX() : _nextCaptionX);
}

void DailyBonusDialog::onCollectBtnClicked() {
    GameData* data = GameData::getInstance();
    const int streak = data->getSequenceDayCount();
    if (streak < 0 || streak >= kDays || !_nodes[streak]) return;
    BonusNode* today = _nodes[streak];
    // Off at once, not only at the redraw: a second tap in between would collect tomorrow's reward too.
    setCollectEnabled(false);
    const std::int64_t midnight = engine::localMidnight(engine::wallClockNow());
    {
        GameData::Batch collected(*data);  // the day recorded and its reward paid together, or neither
        data->increaseSequenceDay();
        data->setLastDailyRewardTime(midnight);
        if (today->_rewardType == 0)
            data->addTotalGold(today->_rewardCount);
        else
            data->addBooster(static_cast<BoosterType>(today->_rewardType), today->_rewardCount);
    }
    _lastDailyRewardTime = midnight;

    if (engine::Node* effect = loadLayout("effect/efx_star_done_large.csb", LayoutPlay::Once)) {
        effect->setPosition(convertToNodeSpace(today->getParent()->convertToWorldSpace(today->getPosition())));
        addChild(effect, kCollectEffectZOrder);
        effect->runAction(engine::Sequence::create(engine::DelayTime::create(kCollectEffectTime),
                                                   engine::RemoveSelf::create(), nullptr));
    }
    if (_onRewardPaid) _onRewardPaid();
    runAction(engine::Sequence::create(engine::DelayTime::create(kRedrawDelay),
                                       engine::CallFunc::create([this] { refresh(); }), nullptr));
}
