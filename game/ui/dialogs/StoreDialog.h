// The store's free coins: 10 gold for an interstitial ad and 50 gold for a rewarded video, each
// up to five times a day.
#pragma once

#include "game/ui/Popup.h"

namespace engine {
class Node;
}

/// Opened by the map's "btn_plus" and by the purchase dialogs when gold is short, at
/// `Popup::kDialogZOrder`; its parent keeps it. While it exists it is `_instance` and receives
/// the 50 gold of a rewarded video (tag 8001) the host reports; closed, it pays nothing more.
class StoreDialog : public Popup {
public:
    /// The layout: "btn_close", "lbl_totalGold", and the panels "panel1" (ads kind 0) and "panel2"
    /// (kind 1), each with a button "btn" and an image "img_num" holding the label "lbl_num".
    static constexpr const char* kLayoutFile = "dialog/StoreDlg.csb";
    static constexpr int kInterstitialGold = 10;
    static constexpr int kVideoGold = 50;
    static constexpr int kVideoTag = 8001;

    StoreDialog();
    ~StoreDialog() override;
    /// A new store, autoreleased.
    static StoreDialog* create();

    /// Shows the saved gold total.
    void updateGold();
    /// Shows today's count of rewards of ads kind `kind` left, and enables its button only while
    /// some are left.
    void resetShopState(int kind);
    /// The video of tag 8001 ended: 50 gold, shown at once.
    void rewardedVideoFinish();
    /// A panel's button of ads kind `kind` pressed.
    void onOfferClicked(int kind);

    static StoreDialog* _instance;

    engine::Node* _root = nullptr;
    engine::Node* _btnClose = nullptr;
    engine::Node* _lblTotalGold = nullptr;

private:
    void showMessage(const char* title, const char* message);
};
