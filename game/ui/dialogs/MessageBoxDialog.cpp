// MessageBoxDialog: its layout, its two closing buttons and its two texts.
#include "game/ui/dialogs/MessageBoxDialog.h"

#include "engine/ui/Widget.h"
#include "game/common/NodeHelpers.h"

// Finds two labels and two buttons in the layout, gives both buttons the same closing handler, and
// keeps the labels for the setters to fill later.
MessageBoxDialog::MessageBoxDialog() {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!root) return;
    addChild(root);
    _titleLabel = findNamed(root, "lbl_title");
    _messageLabel = findNamed(root, "lbl_message");
    // The cast yields null for a name that is absent or not a widget, so that button is skipped
    // and the other still gets wired.
    for (const char* name : {"btn_close", "btn_ok"})
        if (auto* button = dynamic_cast<engine::ui::Widget*>(findNamed(root, name)))
            button->addClickEventListener([this](engine::Ref*) { close(); });
}

MessageBoxDialog* MessageBoxDialog::create() {
    auto* box = new MessageBoxDialog();
    box->autorelease();
    return box;
}

void MessageBoxDialog::setTitle(const char* title) { setNodeText(_titleLabel, title ? title : ""); }

void MessageBoxDialog::setMessage(const char* message) { setNodeText(_messageLabel, message ? message : ""); }
