/*
 * Asks the user for one line of text. The request goes to the dialog seam first, so a scripted
 * answer can take the dialog's place; otherwise Qt's input dialog opens over the active window.
 */
#include "platform/input_box.h"

#include <QApplication>
#include <QInputDialog>

#include "platform/dialog_seam.h"

namespace kv {

bool inputQuery(const QString& caption, const QString& prompt, QString& value) {
    DialogRecord record;
    record.kind = DialogKind::InputBox;
    record.caption = caption;
    record.text = prompt;
    record.defaultText = value;
    // With a seam answer, a refusal leaves value untouched and gives false.
    if (auto answer = respondToDialog(record)) {
        if (!answer->accepted) {
            return false;
        }
        value = answer->text;
        return true;
    }

    // No owner, as the class library's box; placed over the active window.
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, value, &ok);
    if (ok) {
        value = text;
    }
    return ok;
}

// On cancel the default comes back, since inputQuery writes value only when the text is accepted.
QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText) {
    QString value = defaultText;
    inputQuery(caption, prompt, value);
    return value;
}

}  // namespace kv
