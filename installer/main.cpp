// The installer's entry point: the wizard is its only window; an exception that reaches here or
// an event handler is shown in the application's error box.
#include <QApplication>
#include <exception>

#include "installer/inst.h"
#include "platform/fonts.h"
#include "platform/message_box.h"

namespace {

void ShowException(const QString& message) {
    kv::messageBox(nullptr, message, QCoreApplication::applicationName(), kv::MsgButtons::Ok,
                   kv::MsgIcon::Error);
}

// As the class library's message loop: a handler's exception is shown and the program goes on.
class TApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ShowException(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ShowException(QString());
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("install"));
    kv::registerClassLibraryFonts();
    TForm1* form = nullptr;
    try {
        form = new TForm1();
        form->show();
        application.exec();
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    // Ends a driver step still waiting (the driver package goes on by itself) before the end.
    delete form;
    return 0;
}
