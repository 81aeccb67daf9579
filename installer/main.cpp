// The installer's entry point: the wizard is its only window; an exception that reaches here or
// an event handler is shown in the application's error box.
#include <unistd.h>

#include <exception>

#include "installer/inst.h"
#include "installer/settings_home.h"
#include "installer/termination_signals.h"
#include "platform/core/standard_descriptors.h"
#include "platform/gui/application.h"

int main(int argc, char** argv) {
    kv::openMissingStandardDescriptors();
    if (::geteuid() == 0)
        keepOwnFilesInRootsHome(rootsHome());
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("install"));
    endOnTerminationSignals();
    TForm1* form = nullptr;
    try {
        form = new TForm1();
        form->show();
        application.exec();
    } catch (const std::exception& e) {
        TApplication::ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TApplication::ShowException(QString());
    }
    // Ends a driver step still waiting (the driver package goes on by itself) before the end.
    delete form;
    return exitStatusAfterSignals();
}
