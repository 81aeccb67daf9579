#include "installer/termination_signals.h"

#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>
#include <csignal>

#include "installer/inst.h"
#include "platform/core/signal_socket.h"

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

QSocketNotifier* notifier = nullptr;
// The handler's count when the installer last forgot the signals that had come (tests).
int forgotten = 0;

// The driver step runs on its thread, or the main thread waits in a box of the installation:
// the last page is shown and the installation has not ended.
bool installationUnderWay() {
    return Form1 != nullptr && Form1->currentPage() == Form1->Pfinish && Form1->isVisible() &&
           !Form1->Bfinish->isEnabled();
}

void takeTerminationSignal() {
    // A box holds the program in its own event loop: closed, the code that opened it goes on
    // and, within an installation, stops there.
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    // The driver step ends first; its end then stops the installation.
    if (installationUnderWay() && terminationSignals() == 1)
        return;
    if (Form1 != nullptr)
        Form1->close();
}

}  // namespace

void endOnTerminationSignals() {
    if (!kv::signal_socket::install({SIGINT, SIGTERM, SIGHUP}))
        return;
    if (notifier == nullptr) {
        notifier = new QSocketNotifier(kv::signal_socket::readEnd(), QSocketNotifier::Read,
                                       QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            bool came = false;
            while (kv::signal_socket::next() != 0)
                came = true;
            if (came)
                takeTerminationSignal();
        });
    }
}

int terminationSignals() {
    return kv::signal_socket::taken() - forgotten;
}

int exitStatusAfterSignals() {
    return terminationSignals() > 0 ? 128 + kv::signal_socket::last() : 0;
}

void restoreTerminationSignals() {
    for (const int signal : kEndingSignals)
        std::signal(signal, SIG_DFL);
    delete notifier;
    notifier = nullptr;
    while (kv::signal_socket::next() != 0) {
    }
    forgotten = kv::signal_socket::taken();
}
