// StoreDialog: the two free-coins panels, their daily limits and the video's reward.
#include "game/ui/dialogs/StoreDialog.h"

#include "engine/ui/Widget.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/AdsControl.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/ui/dialogs/MessageBoxDialog.h"

#include <string>

// Runs two ad offers through one click path: onOfferClicked checks the day's remaining count, then
// whether an ad is ready, and ends by refreshing that offer's badge and button. An interstitial is
// paid within the click, while a video is only counted there and its gold arrives later through
// NuboBridge::_storeVideoReward, which finds the dialog through _instance. Counts and gold are
// kept in GameData, and the widgets are redrawn from it after a change.
StoreDialog* StoreDialog::_instance = nullptr;

namespace {

/// The two kinds of ads the store pays for.
constexpr int kInterstitialKind = 0;
constexpr int kVideoKind = 1;

engine::Node* panelOf(engine::Node* root, int kind) {
    // Kinds count from 0 but the layout's panels from 1, so kind 1 gives "panel2".
    return root ? findNamed(root, "panel" + std::to_string(kind + 1)) : nullptr;
}

engine::ui::Widget* buttonOf(engine::Node* root, int kind) {
    engine::Node* panel = panelOf(root, kind);
    return panel ? dynamic_cast<engine::ui::Widget*>(findNamed(panel, "btn")) : nullptr;
}

}  // namespace

StoreDialog::StoreDialog() {
    initWithMask(true, kMaskColor);
    _instance = this;
    // The hook captures nothing and looks up _instance when it is called, so the reward goes to
    // the newest store and never to a destroyed one.
    NuboBridge::_storeVideoReward = [] {
        if (_instance) _instance->rewardedVideoFinish();
    };
    _root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!_root) return;
    addChild(_root);
    _btnClose = findNamed(_root, "btn_close");
    _lblTotalGold = findNamed(_root, "lbl_totalGold");
    if (auto* close = dynamic_cast<engine::ui::Widget*>(_btnClose))
        close->addClickEventListener([this](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            this->close();
        });
    for (int kind : {kInterstitialKind, kVideoKind}) {
        engine::ui::Widget* button = buttonOf(_root, kind);
        if (!button) continue;
        button->setTag(kind);
        button->addClickEventListener([this, kind](engine::Ref*) { onOfferClicked(kind); });
        resetShopState(kind);
    }
    updateGold();
}

StoreDialog::~StoreDialog() {
    // If a second store was created before this one is destroyed, _instance already points to the
    // second; the check then leaves its pointer and its reward hook in place.
    if (_instance == this) {
        _instance = nullptr;
        NuboBridge::_storeVideoReward = nullptr;
    }
}

StoreDialog* StoreDialog::create() {
    auto* store = new StoreDialog();
    store->autorelease();
    return store;
}

void StoreDialog::updateGold() { setNodeText(_lblTotalGold, decimal(GameData::getInstance()->getTotalGold())); }

void StoreDialog::resetShopState(int kind) {
    engine::ui::Widget* button = buttonOf(_root, kind);
    if (!button) return;
    const int left = GameData::getInstance()->getTodayAvailableAds(kind);
    if (left <= 0) button->setEnabled(false);
    if (kind == kInterstitialKind || kind == kVideoKind) {
        // The button was found inside this panel, so panelOf cannot return null here.
        if (engine::Node* badge = findNamed(panelOf(_root, kind), "img_num"))
            setNodeText(findNamed(badge, "lbl_num"), decimal(left));
        button->setEnabled(left > 0);
    }
}

void StoreDialog::rewardedVideoFinish() {
    GameData* data = GameData::getInstance();
    data->addTotalGold(kVideoGold);
    updateGold();
}

void StoreDialog::onOfferClicked(int kind) {
    GameData* data = GameData::getInstance();
    // Asks GameData again instead of relying on the disabled button, so a call made with nothing
    // left only shows a message and pays nothing.
    if (data->getTodayAvailableAds(kind) <= 0) {
        showMessage("Info", kind <= kVideoKind ? "Today you can not click on ads to get diamonds."
                                               : "You have get today's free gold coins.");
    } else if (kind == kInterstitialKind) {
        if (NuboBridge::hasInterstitialAd()) {
            AdsControl::delayFullAds(0, 0);
            {
                GameData::Batch paid(*data);  // the day's ad counted and paid together, or neither
                data->setTodayAdsClick(kInterstitialKind);
                data->addTotalGold(kInterstitialGold);
            }
            updateGold();
        } else {
            showMessage("Ads Info", "Ads not ready!");
        }
    } else if (kind == kVideoKind) {
        if (NuboBridge::hasRewardVideoAds()) {
            NuboBridge::showRewardVideoAds(kVideoTag);
            // Showing the video uses up one of the day's rewards at once; the gold waits for
            // rewardedVideoFinish.
            data->setTodayAdsClick(kVideoKind);
        } else {
            showMessage("Ads Info", "Ads not ready!");
        }
    }
    // Runs on every path, refusals included, so the badge and button match the saved count; a
    // click that uses the last reward disables the button here.
    resetShopState(kind);
}

void StoreDialog::showMessage(const char* title, const char* message) {
    MessageBoxDialog* box = MessageBoxDialog::create();
    box->setTitle(title);
    box->setMessage(message);
    box->show(this, kMessageBoxZOrder);
}
