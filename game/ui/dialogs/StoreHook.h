// The way the level's purchase dialogs reach the store when the player lacks gold: the store
// dialog by default, something else where a test or a tool puts it.
#pragma once

#include <functional>
#include <utility>

class Popup;

class StoreHook {
public:
    /// Opens the store on `parent` (at Popup::kDialogZOrder, so it is drawn and heard above it) and
    /// makes the store's close button play the click, close the store and then call `onClosed`.
    using Open = std::function<void(Popup* parent, std::function<void()> onClosed)>;

    /// Opens the game's store dialog (StoreDialog); its close, by button or back key, calls
    /// `onClosed` once it has left.
    static void openStoreDialog(Popup* parent, std::function<void()> onClosed);

    /// What `open` does: `openStoreDialog` unless replaced; empty opens nothing.
    static Open _open;

    /// Opens the store over `parent`; false (and nothing opened) when `_open` is empty.
    static bool open(Popup* parent, std::function<void()> onClosed) {
        if (!_open || !parent) return false;
        Open open = _open;  // the store may replace the hook while it opens
        open(parent, std::move(onClosed));
        return true;
    }

    StoreHook() = delete;
};
