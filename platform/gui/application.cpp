/*
 * The constructor registers the fonts and the plain-text filter once QApplication exists; notify
 * wraps every event delivery so an escaping exception becomes an error box.
 */
#include "platform/gui/application.h"

#include "platform/gui/fonts.h"
#include "platform/gui/message_box.h"
#include "platform/gui/plain_text.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    kv::registerClassLibraryFonts();
    kv::installPlainTextFilter(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    // A caught exception counts as the event not being handled.
    return false;
}

void TApplication::ShowException(const QString& message) {
    kv::messageBox(nullptr, message, applicationName(), kv::MsgButtons::Ok, kv::MsgIcon::Error);
}
