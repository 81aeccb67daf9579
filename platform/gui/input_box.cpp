#include "platform/gui/input_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <algorithm>

#include "platform/gui/dialog_seam.h"
#include "platform/gui/window_frame.h"

namespace kv {

bool inputQuery(const QString& caption, const QString& prompt, QString& value) {
    DialogRecord record;
    record.kind = DialogKind::InputBox;
    record.caption = caption;
    record.text = prompt;
    record.defaultText = value;
    if (auto answer = respondToDialog(record)) {
        if (!answer->accepted) {
            return false;
        }
        value = answer->text;
        return true;
    }

    // No owner, as the class library's box; placed over the active window.
    OwnerCentred<QInputDialog> dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    // The prompt may name something from outside: never read as markup.
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    dialog.setTextValue(value);
    // A box of fixed size, as wide as its whole caption needs. Qt's box lets its layout set
    // its least and largest size; the layout is made by sizeHint and told to leave them.
    QSize size = dialog.sizeHint();
    if (QLayout* layout = dialog.layout()) {
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    }
    size.setWidth(std::max(size.width(), captionWidth(caption)));
    dialog.setFixedSize(size);
    setCaption(&dialog, caption);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    value = dialog.textValue();
    return true;
}

QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText) {
    QString value = defaultText;
    inputQuery(caption, prompt, value);
    return value;
}

}  // namespace kv
