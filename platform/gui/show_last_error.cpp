/*
 * Turns an errno code into the system's text with strerror, decoded from the local 8-bit encoding,
 * and shows it alone or below an action and a path.
 */
#include "platform/gui/show_last_error.h"

#include <QString>
#include <cstring>

#include "platform/gui/message_box.h"

void ShowLastError(int errorCode) {
    ShowErrorText(QString::fromLocal8Bit(std::strerror(errorCode)));
}

void ShowLastError(int errorCode, const QString& action, const QString& path) {
    ShowErrorText(action, path, QString::fromLocal8Bit(std::strerror(errorCode)));
}

void ShowErrorText(const QString& text) {
    kv::messageBox(nullptr, text, QStringLiteral("Errore"), kv::MsgButtons::Ok,
                   kv::MsgIcon::Information);
}

void ShowErrorText(const QString& action, const QString& path, const QString& reason) {
    ShowErrorText(action + QLatin1Char('\n') + path + QLatin1Char('\n') + reason);
}
