// Message boxes: caption, text, buttons and icon; the result is the button pressed. The first
// button is the default; Esc and the close box give Cancel, or No, or Ok when that is the only
// button. owner == nullptr makes a box without an owner window.
#pragma once

#include <QString>

#include "platform/gui/dialog_seam.h"

class QWidget;

namespace kv {

// The text is shown as plain text, as it is.
MsgResult messageBox(QWidget* owner, const QString& text, const QString& caption,
                     MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

}  // namespace kv
