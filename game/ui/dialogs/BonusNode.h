// One day of the daily bonus calendar: its background by state, the reward's picture and count,
// and the day's number.
#pragma once

#include "engine/scene/Node.h"

/// A child of the daily bonus dialog's layout; the nodes it points at belong to its own layout.
class BonusNode : public engine::Node {
public:
    /// The states of a day.
    static constexpr int kCollected = 0;
    static constexpr int kToday = 1;
    static constexpr int kLater = 2;
    /// The layout: "background", "bonusCandy", "bonusCountBack", "bonusDay", "bonusCount".
    static constexpr const char* kLayoutFile = "dialog/DailyBonusNode.csb";

    BonusNode();
    /// A new node, autoreleased.
    static BonusNode* create();

    /// Redraws the node from its four values: a collected day shows the tick and no reward; a
    /// reward of one shows no count badge.
    void updateState();

    int _rewardType = 0;  ///< 0 gold, 1..5 a booster (BoosterType)
    int _rewardCount = 1;
    int _state = kLater;
    int _day = 1;  ///< 1..20
    engine::Node* _background = nullptr;
    engine::Node* _bonusCandy = nullptr;
    engine::Node* _bonusCountBack = nullptr;
    engine::Node* _bonusDay = nullptr;
    engine::Node* _bonusCount = nullptr;
};
