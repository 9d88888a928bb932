// The way the level's purchase dialogs reach the store when the player lacks gold. The store
// dialog lives with the map's dialogs; it installs itself here, so the dialogs of a level need not
// know it.
#pragma once

#include <functional>
#include <utility>

class Popup;

class StoreHook {
public:
    /// Opens the store on `parent` (at Popup::kDialogZOrder, so it is drawn and heard above it) and
    /// makes the store's close button play the click, close the store and then call `onClosed`.
    using Open = std::function<void(Popup* parent, std::function<void()> onClosed)>;

    /// Installed by the store; empty until then.
    static inline Open _open;

    /// Opens the store over `parent`; false (and nothing opened) while no store is installed.
    static bool open(Popup* parent, std::function<void()> onClosed) {
        if (!_open || !parent) return false;
        Open open = _open;  // the store may replace the hook while it opens
        open(parent, std::move(onClosed));
        return true;
    }

    StoreHook() = delete;
};
