#include "mainwindow/termination_signals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>

#include "link/program_end.h"
#include "link/thread_usb.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"
#include "platform/core/signal_socket.h"

namespace {

// A first signal waits for the transfer that runs (main thread).
bool waitingForTransfer = false;
int exitStatus = 0;

void endNow() {
    waitingForTransfer = false;
    if (QApplication::activeModalWidget() != nullptr) {
        // A modal window's own event loop holds the program, and the code that opened it would
        // go on once it returns: a box that asks until it gets a valid answer would ask again,
        // forever. So the program ends here, as its exit does: the worker joined and the device
        // closed. The exit writes no file, so nothing is lost by ending here.
        shutdownLink();
        leaveAtOnce(exitStatus);
    }
    if (Form1 != nullptr)
        Form1->closeForTermination();
}

void takeTerminationSignal(int number) {
    // A second signal while the first waits: the user means it, and the transfer is cut.
    if (waitingForTransfer) {
        exitStatus = 128 + number;
        endNow();
        return;
    }
    // The link tells the end of the transfer from its event-loop wake, never from inside one of
    // its main-thread calls, so the end may join the worker.
    waitingForTransfer = ThreadUsb != nullptr && ThreadUsb->stopTransfers([] {
        if (waitingForTransfer)
            endNow();
    });
    if (!waitingForTransfer)
        endNow();
}

}  // namespace

void closeOnTerminationSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    if (!kv::signal_socket::install({SIGTERM, SIGINT, SIGHUP}))
        return;
    auto* notifier = new QSocketNotifier(kv::signal_socket::readEnd(), QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        if (const int number = kv::signal_socket::next(); number != 0)
            takeTerminationSignal(number);
    });
}

int terminationExitStatus() {
    return exitStatus;
}
