#include "platform/show_last_error.h"

#include <cstring>

#include "platform/message_box.h"

void ShowLastError(int errorCode) {
    kv::messageBox(nullptr, QString::fromLocal8Bit(std::strerror(errorCode)),
                   QStringLiteral("Errore"), kv::MsgButtons::Ok, kv::MsgIcon::Information);
}
