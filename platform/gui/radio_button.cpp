#include "platform/gui/radio_button.h"

namespace kv {

RadioButton::RadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    // toggled(true) comes once the others of the group are unchecked, so a handler sees the new
    // selection whole.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) {
            emit selected();
        }
    });
}

}  // namespace kv
