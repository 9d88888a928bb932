// The store as the level's purchase dialogs open it.
#include "game/ui/dialogs/StoreHook.h"

#include "game/ui/dialogs/StoreDialog.h"

StoreHook::Open StoreHook::_open = &StoreHook::openStoreDialog;

void StoreHook::openStoreDialog(Popup* parent, std::function<void()> onClosed) {
    StoreDialog* store = StoreDialog::create();
    store->_onCloseCallback = std::move(onClosed);
    store->show(parent, Popup::kDialogZOrder);
}
