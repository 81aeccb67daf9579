// TSDIAppForm: the text editor, the number box and the sorted insertion.
#include <QApplication>

#include "msgfolder/sdimain.h"
#include "platform/gui/input_box.h"
#include "platform/gui/message_box.h"

using namespace msgfolder;

int TSDIAppForm::editText(QString& text, int mode) {
    const bool title = mode == 0;
    const QString prompt =
        title ? QStringLiteral("Enter a title for the message list (max.100 char.)")
              : QStringLiteral("Enter a description of the message file (max. 50 char.)");
    const int limit = title ? 100 : 50;
    for (;;) {
        // A text over the limit is dropped: the box comes back with the text it was given.
        QString value = text;
        if (!kv::inputQuery(QStringLiteral("Edit text box"), prompt, value))
            return 0;
        if (value.size() <= limit) {
            text = title ? titleText(value) : descriptionText(value);
            return 1;
        }
    }
}

int TSDIAppForm::askMsgNumber(QString& number, const QString& caption) {
    for (;;) {
        QString field = QStringLiteral("1");
        if (!kv::inputQuery(caption, QStringLiteral("Enter a message number (1..127)"), field))
            return 0;
        const std::optional<int> value = parseIntegerText(field);
        if (!value) {
            // The integer conversion's error, in the box the application shows for an error
            // that ends a command.
            kv::messageBox(nullptr, QStringLiteral("'%1' is not a valid integer value").arg(field),
                           QApplication::applicationName(), kv::MsgButtons::Ok, kv::MsgIcon::Error);
            return 0;
        }
        if (*value >= kFirstMessage && *value <= kLastMessage) {
            number = messageKey(*value);
            return 1;
        }
    }
}

void TSDIAppForm::insertSorted(const QString& number, const QString& description) {
    const int row = msgfolder::insertSorted(list_, number, description);
    showList();
    selectRow(row);
}
