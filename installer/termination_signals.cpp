#include "installer/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "installer/inst.h"

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

int signalSocket[2] = {-1, -1};
std::atomic<int> signalCount{0};
std::atomic<int> lastSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted in a signal handler");
QSocketNotifier* notifier = nullptr;

// Only counts and writes one byte: the rest runs in the event loop or between the steps.
void onTerminationSignal(int signal) {
    const int savedErrno = errno;
    lastSignal.store(signal, std::memory_order_relaxed);
    signalCount.fetch_add(1, std::memory_order_relaxed);
    const char byte = 1;
    // The socket does not block: with bytes enough waiting already, one more adds nothing.
    [[maybe_unused]] const ssize_t written = ::send(signalSocket[1], &byte, 1, MSG_DONTWAIT);
    errno = savedErrno;
}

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
    if (signalSocket[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSocket) != 0)
        return;
    if (notifier == nullptr) {
        notifier = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read,
                                       QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[64];
            while (::read(signalSocket[0], bytes, sizeof bytes) > 0) {
            }
            takeTerminationSignal();
        });
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals)
        ::sigaction(signal, &action, nullptr);
}

int terminationSignals() {
    return signalCount.load(std::memory_order_relaxed);
}

int exitStatusAfterSignals() {
    const int signal = lastSignal.load(std::memory_order_relaxed);
    return terminationSignals() > 0 && signal > 0 ? 128 + signal : 0;
}

void restoreTerminationSignals() {
    for (const int signal : kEndingSignals)
        std::signal(signal, SIG_DFL);
    delete notifier;
    notifier = nullptr;
    char bytes[64];
    while (signalSocket[0] >= 0 && ::read(signalSocket[0], bytes, sizeof bytes) > 0) {
    }
    signalCount = 0;
    lastSignal = 0;
}
