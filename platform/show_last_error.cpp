/*
 * Shows either the system's locally encoded text for an errno or a given text, both in the same
 * message box.
 */
#include "platform/show_last_error.h"

#include <QString>
#include <cstring>

#include "platform/message_box.h"

void ShowLastError(int errorCode) {
    ShowErrorText(QString::fromLocal8Bit(std::strerror(errorCode)));
}

void ShowErrorText(const QString& text) {
    kv::messageBox(nullptr, text, QStringLiteral("Errore"), kv::MsgButtons::Ok,
                   kv::MsgIcon::Information);
}
