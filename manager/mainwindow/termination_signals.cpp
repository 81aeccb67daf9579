#include "mainwindow/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <csignal>

#include "link/program_end.h"
#include "link/thread_usb.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"

namespace {

int signalPipe[2] = {-1, -1};
// A first signal waits for the transfer that runs (main thread).
bool waitingForTransfer = false;

// Only writes one byte: the rest runs in the event loop.
void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

void endNow() {
    waitingForTransfer = false;
    if (QApplication::activeModalWidget() != nullptr) {
        // A modal window's own event loop holds the program, and the code that opened it would
        // go on once it returns: a box that asks until it gets a valid answer would ask again,
        // forever. So the program ends here, as its exit does: the worker joined and the device
        // closed. The exit writes no file, so nothing is lost by ending here.
        shutdownLink();
        leaveAtOnce(0);
    }
    if (Form1 != nullptr)
        Form1->closeForTermination();
}

void takeTerminationSignal() {
    // A second signal while the first waits: the user means it.
    if (waitingForTransfer) {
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
    if (signalPipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(signalPipe[0], &byte, 1);
        takeTerminationSignal();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
