// The message box: a title and a message over a small panel with an OK button; the store uses it
// to say why it cannot pay out.
#pragma once

#include "game/ui/Popup.h"

namespace engine {
class Node;
}

/// The caller creates the box, sets both texts and shows it, on a dialog at
/// `Popup::kMessageBoxZOrder` (the store shows it on itself). "btn_ok" and "btn_close" both close
/// it, without a sound; so does the back key.
class MessageBoxDialog : public Popup {
public:
    /// The layout: buttons "btn_close", "btn_ok"; text labels "lbl_title", "lbl_message".
    static constexpr const char* kLayoutFile = "dialog/MessageDlg.csb";

    /// Dims the screen, loads the layout and wires both buttons. Without its layout the box
    /// still dims the screen and closes on the back key.
    MessageBoxDialog();
    /// A new box, autoreleased: whoever shows it (its parent) keeps it.
    static MessageBoxDialog* create();

    /// Shows exactly `title` (null: nothing) in "lbl_title".
    void setTitle(const char* title);
    /// Shows exactly `message` (null: nothing) in "lbl_message"; long messages break between
    /// words inside the panel.
    void setMessage(const char* message);

    engine::Node* _titleLabel = nullptr;    ///< "lbl_title", or null without the layout
    engine::Node* _messageLabel = nullptr;  ///< "lbl_message", or null without the layout
};
