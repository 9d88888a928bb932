// The level map: building the strip from its layout, the endless repetition of four segments as
// the player scrolls, the reachable end and its lock, selecting a level, the daily countdown.
#include "game/scenes/map/LevelSelectScene.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/base/Design.h"
#include "engine/base/UserDefault.h"
#include "engine/layout/CSLoader.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/map/BgSegment.h"
#include "game/scenes/map/LevelButton.h"
#include "game/ui/dialogs/CoinBonusDialog.h"
#include "game/ui/dialogs/DailyBonusDialog.h"
#include "game/ui/dialogs/ExitGameDialog.h"
#include "game/ui/dialogs/OpenLevelDialog.h"
#include "game/ui/dialogs/RateDialog.h"
#include "game/ui/dialogs/SettingDialog.h"
#include "game/ui/dialogs/StoreDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

// Stacks a base picture and four segments in a scroll view and makes them an endless strip by
// moving segments from one end to the other while the player scrolls. `_segments` is kept in order
// from bottom to top, and `_scrollBase` records how far the strip has been moved. `refresh` sets
// the reachable height, scrolls to a level and renumbers the buttons, in that order. A tap on a
// button arrives at `onSelectLevel`, which makes the level current and opens its dialog, with a
// coin bonus in between on some levels.
LevelSelectScene* LevelSelectScene::_instance = nullptr;
// Static so that it outlives a single map scene: while it is set, `init` plays the marker's walk
// to the top level, and the end of the walk clears it.
bool LevelSelectScene::_topLevelSuccesed = false;

namespace {

const char* const kLayout = "dialog/LevelSelectScene.csb";
constexpr float kViewWidth = engine::design::kWidth, kViewHeight = engine::design::kHeight;
/// A level chosen by gotoLevel stands this far above the bottom edge of the view.
constexpr float kLevelAboveBottom = 452;
// Levels count in blocks of 20: the map opens up to the end of the top level's block, the last
// level of each block carries a coin bonus, and the rating dialog waits until the first block is
// passed.
constexpr int kBlock = 20;
/// Page Up and Page Down move the map by most of a screen, easing there.
constexpr float kPageStep = 1000;
constexpr float kPageDuration = 0.25f;
constexpr int kCoinBonusGold = 20;

/// Takes a named child out of the layout, keeping it alive for its new parent.
engine::Node* takeOut(engine::Node* root, const std::string& name) {
    engine::Node* child = root->getChildByName(name);
    if (!child) return nullptr;
    // Removal drops the layout's reference, which may be the last. The extra one taken here is
    // given back by `autorelease`, so the caller has to add the child to a parent before the pool
    // is drained.
    child->retain();
    child->removeFromParentAndCleanup(false);
    child->autorelease();
    return child;
}

engine::Node* levelNodeOf(const BgSegment* segment, int buttonIndex) {
    return segment->_buttons[buttonIndex]->_node;
}

// Half the button's height is added to the level node's own y; a level node without a button
// counts with its y alone.
float buttonCentreAbove(const BgSegment* segment, int buttonIndex) {
    const LevelButton* button = segment->_buttons[buttonIndex];
    const float half = button->_button ? button->_button->getContentSize().height / 2 : 0;
    return button->_node->getPositionY() + half;
}

}  // namespace

engine::Scene* LevelSelectScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LevelSelectScene* layer = LevelSelectScene::create()) scene->addChild(layer);
    return scene;
}

LevelSelectScene* LevelSelectScene::create() { return engine::createAutoreleased<LevelSelectScene>(); }

// The list holds plain pointers, so the segments are deleted here by hand, also after an `init`
// that failed halfway. `_instance` is cleared only if no newer scene has taken it over.
LevelSelectScene::~LevelSelectScene() {
    engine::ui::Focus::getInstance().removeScope(this);
    for (int i = 0; i < _segments.count(); ++i) delete _segments[i];
    if (_instance == this) _instance = nullptr;
    setState();
}

// The base and all four segments are required, and a missing one makes `init` fail. The lock, the
// settings bar, the daily button and the marker are optional, so later code tests for them.
bool LevelSelectScene::init() {
    if (!ScaledLayer::init()) return false;
    _instance = this;
    _levelManager = LevelManager::getInstance();

    _scrollView = engine::ui::ScrollView::create(engine::Size(kViewWidth, kViewHeight));
    _scrollView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _scrollView->setClippingToBounds(true);
    _scrollView->setDelegate(this);
    addChild(_scrollView);

    engine::Node* root = engine::layout::CSLoader::createNode(kLayout);
    if (!root) return false;
    engine::Node* base = takeOut(root, "bg_map_ep0");
    if (!base) return false;
    _baseHeight = base->getContentSize().height;
    // Positions are those of the centres, so half the height puts the base's lower edge at 0. The
    // segments are stacked on it in the same way.
    base->setPosition(engine::design::kCentreX, _baseHeight / 2);
    _scrollView->addChild(base);
    float height = _baseHeight;
    _levelsPerCycle = 0;
    for (int i = 1; i <= 4; ++i) {
        engine::Node* node = takeOut(root, "bg_map_ep" + std::to_string(i));
        if (!node) return false;
        auto* segment = new BgSegment(i - 1, node);
        node->setPosition(engine::design::kCentreX, height + node->getContentSize().height / 2);
        _scrollView->addChild(node);
        // With 20 buttons in every segment the first levels are 1, 21, 41 and 61, and a whole
        // cycle holds 80 levels.
        segment->_firstLevel = _levelsPerCycle + 1;
        _segments.add(segment);
        height += node->getContentSize().height;
        _levelsPerCycle += segment->buttonCount();
    }
    _cycleHeight = height - _baseHeight;
    // Starting a third of a cycle below zero keeps the first move of a segment back until the view
    // has climbed well into the strip (see `scrollViewDidScroll`).
    _scrollBase = -_cycleHeight / 3;

    _mapLock = takeOut(root, "maplock");
    // It gets its position in `refresh`, where the end of the reachable levels is worked out.
    if (_mapLock) _scrollView->addChild(_mapLock);

    SoundManager::playBgMusic(MusicKind::MainScene);

    _settingBar = takeOut(root, "SettingBar");
    if (_settingBar) {
        // The bar is a child of the scene and not of the scroll view, so it stays in place while
        // the map moves beneath it.
        addChild(_settingBar, 10);
        _btnPlus = dynamic_cast<engine::ui::Button*>(_settingBar->getChildByName("btn_plus"));
        _btnSetting = dynamic_cast<engine::ui::Button*>(_settingBar->getChildByName("btn_setting"));
        _lblStar = _settingBar->getChildByName("BMLabel_star");
        _lblGold = _settingBar->getChildByName("BMLabel_gold");
        if (_btnPlus)
            _btnPlus->addClickEventListener([this](engine::Ref*) {
                SoundManager::playEffectSound(SoundEffect::playbtn);
                showStoreDialog();
            });
        if (_btnSetting)
            _btnSetting->addClickEventListener([this](engine::Ref*) {
                SoundManager::playEffectSound(SoundEffect::playbtn);
                showSettingDialog();
            });
    }

    GameData* data = GameData::getInstance();
    const int top = data->getTopLevel();
    _topMarker = SpawnManager::getInstance()->createAnimationSprite(AnimationSpriteType::TopLevelMark);
    if (_topMarker) {
        _scrollView->addChild(_topMarker);
        _topMarker->setPosition(markerPosition(top));
    }

    // Only levels that exist hold stars: the sum stops at the catalogue's end (at most 1500 levels).
    int stars = 0;
    const int lastStarred = std::min({top, _levelManager->getLevelCount(), kMaxLevel});
    for (int level = 1; level <= lastStarred; ++level) stars += data->getLevelStar(level);
    // The total has to be stored before `refresh` below, which writes it into the top bar.
    data->setTotalStar(stars);

    engine::Node* daily = takeOut(root, "btn_dailyBonus");
    _btnDailyBonus = dynamic_cast<engine::ui::Button*>(daily);
    if (daily) {
        addChild(daily);
        _lblHour = daily->getChildByName("lbl_time_hour");
        _lblMinute = daily->getChildByName("lbl_time_minute");
        _lblSecond = daily->getChildByName("lbl_time_second");
        _timeBack = daily->getChildByName("time_back");  // optional: the countdown's backing
    }
    if (_btnDailyBonus)
        _btnDailyBonus->addClickEventListener([this](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            showDailyBonusDialog();
        });

    refresh(false);
    scheduleUpdate();

    // The marker is set back by one level and walks up in 1.5 seconds. The flag falls only at the
    // end of the walk, so a map left earlier plays it again the next time.
    if (_topLevelSuccesed && _topMarker) {
        _topMarker->setPosition(markerPosition(top - 1));
        _topMarker->runAction(engine::Sequence::create(engine::MoveTo::create(1.5f, markerPosition(top)),
                                                       engine::CallFunc::create([] { _topLevelSuccesed = false; }),
                                                       nullptr));
    }
    return true;
}

engine::Vec2 LevelSelectScene::markerPosition(int level) const {
    float x = engine::design::kCentreX;
    // `getOffsetForLevel` measures from the top of the base picture, hence the added base height.
    // It works from heights and counts, not from where the segments stand now, so the result holds
    // after they have been moved.
    const float y = getOffsetForLevel(level, nullptr, &x) + _baseHeight;
    return {x, y};
}

void LevelSelectScene::onEnter() {
    ScaledLayer::onEnter();
    NuboBridge::hideBanner();
}

void LevelSelectScene::onEnterTransitionDidFinish() {
    ScaledLayer::onEnterTransitionDidFinish();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    // Registered only once the transition has finished, so a key released during it does nothing
    // here.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    GameData* data = GameData::getInstance();
    if (data->getTopLevel() > kBlock && data->getLastRateAbsDays() >= 7 && !data->isRateClickOk()) {
        showRateDialog();
        data->setRateAbsDays();
    }
}

void LevelSelectScene::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key == engine::KeyCode::PageUp || key == engine::KeyCode::PageDown) {
        // A page up shows the levels above; only the offset moves, so the strip's rules hold.
        engine::Vec2 offset = _scrollView->getContentOffset();
        offset.y += key == engine::KeyCode::PageUp ? -kPageStep : kPageStep;
        // An offset of 0 is the bottom of the map and negative values lie higher: Page Down from
        // -300 would give 700 and is held at 0. The inner `min` keeps the lower limit from passing
        // the upper one, which `std::clamp` requires, when the content is shorter than the view.
        offset.y = std::clamp(offset.y, std::min(0.0f, _scrollView->minContainerOffset().y), 0.0f);
        _scrollView->setContentOffsetInDuration(offset, kPageDuration);
        event->stopPropagation();
        return;
    }
    if (key != engine::KeyCode::Back && key != engine::KeyCode::Backspace) return;
    NuboBridge::exitCP();
    event->stopPropagation();
}

// Adds up whole cycles first and then walks the segments for the rest. With 80 levels in a cycle
// and 20 in a segment, level 105 is one cycle with 25 left over: the first segment is passed, and
// the fifth button of the second one is the target. `segmentPos` and `x` may be null, and they
// keep their values when no button is found.
float LevelSelectScene::getOffsetForLevel(int level, int* segmentPos, float* x) const {
    const int count = _segments.count();
    if (count == 0) return 0;
    const int cycles = _levelsPerCycle ? level / _levelsPerCycle : 0;
    int rest = level - cycles * _levelsPerCycle;
    float y = cycles * _cycleHeight;
    if (rest != 0) {
        // Scrolling rotates the list, so the segment that begins a cycle is looked up by its
        // `_index` and not taken from the front.
        int first = 0;
        for (int i = 0; i < count; ++i)
            if (_segments[i]->_index == 0) first = i;
        // A level past the strip's buttons (an empty layout) would walk for ever: one lap is enough.
        for (int step = 0; step < count * (rest + 1); ++step) {
            const int pos = (first + step) % count;
            const BgSegment* segment = _segments[pos];
            if (rest <= segment->buttonCount()) {
                y += buttonCentreAbove(segment, rest - 1);
                if (x) *x = levelNodeOf(segment, rest - 1)->getPositionX();
                if (segmentPos) *segmentPos = pos;
                return y;
            }
            y += segment->height();
            rest -= segment->buttonCount();
        }
        return y;
    }
    // No rest means the last button of a cycle, such as level 80 of 80. `y` already stands at the
    // cycle's upper end, so the part of the last segment above that button is taken off again.
    int last = 0;
    for (int i = 0; i < count; ++i)
        if (_segments[i]->_index == count - 1) last = i;
    const BgSegment* segment = _segments[last];
    if (segmentPos) *segmentPos = last;
    if (segment->buttonCount() == 0) return y;
    const int lastButton = segment->buttonCount() - 1;
    if (x) *x = levelNodeOf(segment, lastButton)->getPositionX();
    y -= segment->height() - buttonCentreAbove(segment, lastButton);
    return y;
}

void LevelSelectScene::gotoLevel(int level) {
    // `t` is how far the view is scrolled up from the bottom of the content. It is limited to the
    // content, so levels near either end stand lower or higher than the usual place.
    float t = getOffsetForLevel(level) + _baseHeight - kLevelAboveBottom;
    const float contentHeight = _scrollView->getContainer()->getContentSize().height;
    if (t < 0)
        t = 0;
    else if (t > contentHeight - kViewHeight)
        t = contentHeight - kViewHeight;
    // A far jump moves all segments by whole cycles at once. With a cycle of 6000, a `_scrollBase`
    // of -2000 and a `t` of 15000, n is 13000 / 6000 = 2: the segments rise by 12000, their first
    // levels by two cycles, and `_scrollBase` becomes -14000. This has to precede the offset
    // change, whose scroll callback does the remaining single moves.
    if (_scrollBase + t > _cycleHeight) {
        const int n = static_cast<int>((_scrollBase + t) / _cycleHeight);
        for (int i = 0; i < _segments.count(); ++i) {
            BgSegment* segment = _segments[i];
            segment->_node->setPositionY(segment->_node->getPositionY() + n * _cycleHeight);
            segment->_firstLevel += n * _levelsPerCycle;
        }
        _scrollBase -= n * _cycleHeight;
    }
    _scrollView->setContentOffset(engine::Vec2(0, -t), false);
}

void LevelSelectScene::scrollViewDidScroll(engine::ui::ScrollView* view) {
    if (_segments.count() == 0) return;
    // Pulling the map below its bottom edge is undone at once.
    if (view->getContainer()->getPositionY() > 0) {
        view->setContentOffset(engine::Vec2(0, 0), false);
        return;  // setting the offset told us again, from the rest position
    }
    float d = _scrollBase - view->getContentOffset().y;
    // With a cycle of 6000 and a base of 300 the threshold is 1700. From the starting
    // `_scrollBase` of -2000 the lowest segment goes on top at a scroll of 3700; if it is 1500
    // high, `_scrollBase` becomes -3500 and it comes back only at 1800. The gap between the two
    // keeps a segment from jumping to and fro.
    const float threshold = _cycleHeight / 3 - _baseHeight;
    if (d > 0 && d >= threshold) {
        while (d >= threshold) {
            BgSegment* first = _segments[0];
            BgSegment* last = _segments[_segments.count() - 1];
            _segments.removeAt(0);
            _segments.add(first);
            // Both positions are centres, so the new one lies half of each height above the
            // segment that was on top.
            first->_node->setPositionY(last->_node->getPositionY() + last->height() / 2 + first->height() / 2);
            first->_firstLevel = last->_firstLevel ? last->_firstLevel + last->buttonCount() : 1;
            first->refresh(false);
            // `d` and `_scrollBase` change by the same height, so `d` still equals `_scrollBase`
            // minus the offset and the loop draws nearer to its end with every move.
            d -= first->height();
            _scrollBase -= first->height();
        }
    } else if (d < 0 && -d >= threshold) {
        // Nothing goes below the segment that starts with level 1, whatever the distance.
        while (-d >= threshold && _segments[0]->_firstLevel != 1) {
            BgSegment* first = _segments[0];
            BgSegment* last = _segments[_segments.count() - 1];
            _segments.removeAt(_segments.count() - 1);
            _segments.insert(0, last);
            last->_node->setPositionY(first->_node->getPositionY() - first->height() / 2 - last->height() / 2);
            // Numbering runs backwards here: below a segment that starts at 41, one with 20
            // buttons starts at 21.
            last->_firstLevel = first->_firstLevel - last->buttonCount();
            last->refresh(false);
            d += last->height();
            _scrollBase += last->height();
        }
    }
}

void LevelSelectScene::initChilds() {
    GameData* data = GameData::getInstance();
    setNodeText(_lblGold, std::to_string(data->getTotalGold()));
    setNodeText(_lblStar, std::to_string(data->getTotalStar()));
}

void LevelSelectScene::refresh(bool force) {
    initChilds();
    GameData* data = GameData::getInstance();
    // Kept in a field because `update` counts down from it every frame.
    _lastDailyRewardTime = data->getLastDailyRewardTime();
    if (DailyBonusDialog::secondsSinceDue(_lastDailyRewardTime) >= 0 && !data->isShowedDailyBonusDlg() &&
        data->getTopLevel() > 5) {
        // The flag is set before the dialog opens: paying the reward calls `refresh` again, which
        // must not open a second dialog.
        data->setShowedDailyBonusDlg(true);
        showDailyBonusDialog();
    }

    const int levelCount = _levelManager->getLevelCount();
    const int top = data->getTopLevel();
    // Rounds the top level up to the end of its block: 1 and 20 give 20, 21 gives 40.
    const int blockEnd = ((top - 1) / kBlock + 1) * kBlock;
    int end = levelCount;
    if (blockEnd < levelCount) {
        if (_mapLock) _mapLock->setVisible(true);
        end = blockEnd;
    } else if (_mapLock) {
        _mapLock->setVisible(false);
    }
    // When fewer than 20 levels remain past the end, the lock shows the coming-soon cloud. With 90
    // levels and a top level of 75 the end is 80, which is at least 71. It comes after the branch
    // above because it has to show the lock that the branch may just have hidden.
    if (end >= levelCount - (kBlock - 1))
        if (auto* lock = dynamic_cast<engine::Sprite*>(_mapLock)) {
            lock->setSpriteFrame("images/background/cloud_comingsoon.png");
            lock->setVisible(true);
        }
    const float h = std::floor(getOffsetForLevel(end) + _baseHeight);
    // The content ends a fixed distance above the last reachable button, which is what stops the
    // scrolling there. `gotoLevel` limits itself by this height, so it is set first.
    _scrollView->setContentSize(engine::Size(kViewWidth, h + engine::design::kCentreY));
    if (_mapLock) _mapLock->setPosition(engine::design::kCentreX, h + _mapLock->getContentSize().height);

    const auto& current = _levelManager->getCurrentLevel();
    const int shown = current ? current->mLevelNumber : top;
    // The jump may change the segments' first levels, so the buttons are numbered after it, and
    // the focus search below reads the tags which that numbering has set.
    gotoLevel(shown);
    for (int i = 0; i < _segments.count(); ++i) _segments[i]->refresh(force);
    // The keyboard's focus starts on the level the map scrolled to.
    for (int i = 0; i < _segments.count(); ++i)
        for (int b = 0; b < _segments[i]->buttonCount(); ++b)
            if (_segments[i]->_buttons[b]->getLevel() == shown)
                engine::ui::Focus::getInstance().setPreferred(this, _segments[i]->_buttons[b]->_button);
}

void LevelSelectScene::onSelectLevel(engine::Node* sender) {
    // The tag is the level that `LevelButton::setLevel` stored on the button.
    const int level = sender->getTag();
    if (!_levelManager->setCurrentLevel(level)) return;
    SoundManager::playEffectSound(SoundEffect::playbtn);
    GameData* data = GameData::getInstance();
    // Levels 20, 40, 60 and so on pay their bonus once, when first selected; after that they open
    // like the others.
    if (level % kBlock == 0 && !data->isCoinBonusTaken(level)) {
        {
            GameData::Batch paid(*data);  // marked taken and paid together, or neither
            data->onCoinBonus(level);
            data->addTotalGold(kCoinBonusGold);
        }
        // The bonus dialog's buttons lead on to the level's own dialog, so it is not opened here
        // as well.
        showCoinBonusDialog(level);
        return;
    }
    showOpenLevelDialog(level);
}

void LevelSelectScene::update(float) {
    // The value is negative while time is left: -90 means 90 seconds to go. At 0 the countdown
    // still shows, and once the value is positive the labels and their backing are hidden.
    const std::int64_t r = DailyBonusDialog::secondsSinceDue(_lastDailyRewardTime);
    const bool counting = r <= 0;
    for (engine::Node* label : {_lblHour, _lblMinute, _lblSecond, _timeBack})
        if (label) label->setVisible(counting);
    if (!counting) return;
    const DailyBonusDialog::Countdown left = DailyBonusDialog::countdownTexts(-r);
    setNodeText(_lblHour, left.hour);
    setNodeText(_lblMinute, left.minute);
    setNodeText(_lblSecond, left.second);
}

void LevelSelectScene::showSettingDialog() { SettingDialog::create()->show(this, Popup::kDialogZOrder); }

void LevelSelectScene::showStoreDialog() {
    StoreDialog* store = StoreDialog::create();
    // The store pays gold while it is open (an ad at once, a video when it ends): the top bar
    // shows the new total as soon as the store has gone.
    store->_onCloseCallback = [this] { initChilds(); };
    store->show(this, Popup::kDialogZOrder);
}

void LevelSelectScene::showDailyBonusDialog() {
    DailyBonusDialog* dialog = DailyBonusDialog::create();
    // A paid reward changes the gold and the time of the last reward; the refresh reads both
    // again, so the countdown starts anew.
    dialog->_onRewardPaid = [this] { refresh(false); };
    dialog->show(this, Popup::kDialogZOrder);
}

void LevelSelectScene::showExitDialog() {
    SoundManager::playEffectSound(SoundEffect::playbtn);
    ExitGameDialog::create()->show(this, Popup::kDialogZOrder);
}

void LevelSelectScene::showRateDialog() { RateDialog::create()->show(this, Popup::kDialogZOrder); }

void LevelSelectScene::showCoinBonusDialog(int level) {
    CoinBonusDialog* dialog = CoinBonusDialog::create();
    dialog->_level = _levelManager->prepareLevel(level).get();
    dialog->_onShowCallback = [this] { initChilds(); };
    // Closing the dialog and collecting do the same, as the gold was already paid in
    // `onSelectLevel`.
    for (engine::Node* node : {dialog->_btnClose, dialog->_btnGet})
        if (auto* button = dynamic_cast<engine::ui::Widget*>(node))
            button->addClickEventListener([this, dialog, level](engine::Ref*) {
                SoundManager::playEffectSound(SoundEffect::playbtn);
                dialog->close();
                showOpenLevelDialog(level);
            });
    dialog->show(this, Popup::kDialogZOrder);
}

void LevelSelectScene::showOpenLevelDialog(int level) {
    // The tap made the level current; the coin bonus's buttons come here later, when a level no
    // longer in the catalogue opens nothing.
    const std::shared_ptr<Level>& shown = _levelManager->prepareLevel(level);
    if (!shown) return;
    OpenLevelDialog* dialog = OpenLevelDialog::createWithLevel(shown.get());
    dialog->_catalogue = _levelManager;
    dialog->_onPlay = &GamePlayScene::startLevel;
    // A coin bonus may have paid gold before: the totals are rewritten once the dialog is in.
    dialog->_onShowCallback = [this] { initChilds(); };
    dialog->show(this, Popup::kDialogZOrder);
}

// The destructor calls this, so the copies are written whenever a map scene goes away; `flush`
// asks for them to be stored at once.
void LevelSelectScene::setState() {
    // Copies of the two switches, kept for saves of other builds; the game reads its own keys.
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setBoolForKey("MusicOn", SoundManager::_bgMusicOn);
    store.setBoolForKey("SoundEffectOn", SoundManager::_effectsOn);
    store.flush();
}
