// The level map: a scrolling strip of four repeating segments with numbered level buttons, the
// top bar with the star and gold totals, the daily-bonus button and its countdown, the marker on
// the highest unlocked level.
#pragma once

#include "engine/ui/ScrollView.h"
#include "game/common/List.h"
#include "game/ui/ScaledLayer.h"

#include <cstdint>
#include <functional>

class BgSegment;
class LevelManager;

namespace engine {
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

/// Registers itself in `_instance` while it exists (docs/engine.md, "Singletons"); `getInstance`
/// never makes one (null without a map). The scene owns its segments, the layout's nodes belong
/// to the scene graph.
class LevelSelectScene : public pro::ScaledLayer, public engine::ui::ScrollViewDelegate {
public:
    static engine::Scene* createScene();
    static LevelSelectScene* create();
    static LevelSelectScene* getInstance() { return _instance; }
    ~LevelSelectScene() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;

    void onSelectLevel(engine::Node* sender);
    void gotoLevel(int level);
    /// The height of `level` in the repeating strip, from the top of the fixed bottom segment;
    /// optionally the list position of its segment and the x of its level node.
    float getOffsetForLevel(int level, int* segmentPos = nullptr, float* x = nullptr) const;
    void refresh(bool force);
    void initChilds();
    void showSettingDialog();
    void showStoreDialog();
    void showDailyBonusDialog();
    void showExitDialog();
    void showRateDialog();
    /// The one-time coin bonus of `level` (paid already); its buttons lead to the level's start.
    void showCoinBonusDialog(int level);
    void showOpenLevelDialog(int level);
    /// Stores the two sound switches and flushes.
    void setState();

    static LevelSelectScene* _instance;
    /// Set by the play scene when a win opened a new level; the next map glides the marker up.
    static bool _topLevelSuccesed;

    LevelManager* _levelManager = nullptr;
    engine::ui::ScrollView* _scrollView = nullptr;
    List<BgSegment*> _segments;
    engine::Node* _mapLock = nullptr;
    float _scrollBase = 0;
    float _cycleHeight = 0;
    int _levelsPerCycle = 0;
    float _baseHeight = 0;
    engine::Node* _topMarker = nullptr;
    engine::Node* _settingBar = nullptr;
    engine::ui::Button* _btnSetting = nullptr;
    engine::ui::Button* _btnPlus = nullptr;
    engine::Node* _lblStar = nullptr;
    engine::Node* _lblGold = nullptr;
    engine::ui::Button* _btnDailyBonus = nullptr;
    engine::Node* _lblHour = nullptr;
    engine::Node* _lblMinute = nullptr;
    engine::Node* _lblSecond = nullptr;
    std::int64_t _lastDailyRewardTime = 0;

private:
    /// Where the top level's marker stands in the scroll view.
    engine::Vec2 markerPosition(int level) const;

    engine::Node* _timeBack = nullptr;
};
