#include "mainwindow/display_loss.h"

#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <thread>

#include "link/program_end.h"
#include "link/thread_usb.h"
#include "link/usb_state.h"
#include "platform/gui/x11_window.h"

namespace {

using namespace std::chrono_literals;

// Qt's status for a broken display connection.
constexpr int kExitStatus = 1;
// A transfer takes some 8 s, longer with refusals; a failure ends it at once. Beyond this the
// worker is held in a device call: it is left, as the program's end leaves it.
constexpr auto kTransferLimit = 60s;

QtMessageHandler previous = nullptr;
std::thread::id mainThread;
bool ending = false;  // main thread

[[noreturn]] void endWithoutDisplay() {
    if (ThreadUsb != nullptr) {
        ThreadUsb->goOnWithoutMainThread();
        if (ThreadUsb->stopTransfers({})) {
            std::fprintf(stderr,
                         "kv4720: the display is gone; the transfer under way ends first\n");
            if (!ThreadUsb->waitTransferEnd(kTransferLimit))
                std::fprintf(stderr, "kv4720: the transfer did not end within %lld s\n",
                             static_cast<long long>(kTransferLimit.count()));
        }
    }
    if (!shutdownLink())
        std::fprintf(stderr, "kv4720: the link did not end; leaving without it\n");
    leaveAtOnce(kExitStatus);
}

// Qt warns before it ends the program for the lost connection (its own exit follows the
// warning at once). What the warning says is not relied on: the connection's state is.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previous != nullptr)
        previous(type, context, text);
    if (ending || std::this_thread::get_id() != mainThread || !kv::x11::displayConnectionBroken())
        return;
    ending = true;
    endWithoutDisplay();
}

}  // namespace

void letTransfersEndWhenTheDisplayGoes() {
    mainThread = std::this_thread::get_id();
    previous = qInstallMessageHandler(onMessage);
}
