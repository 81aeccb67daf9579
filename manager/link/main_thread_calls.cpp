// Synchronize and the main-thread calls of the link.
#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QString>
#include <cstdint>

#include "data/dati.h"
#include "link/main_thread_relay.h"
#include "link/thread_usb.h"
#include "link/timer_usb.h"
#include "link/usb_state.h"

void TThreadUsb::Synchronize(MainThreadCall call) {
    if (std::this_thread::get_id() == mainThread_) {
        (this->*call)();
        return;
    }
    std::unique_lock lock(mutex_);
    if (terminated_) {
        return;
    }
    pendingCall_ = call;
    callState_ = CallState::Pending;
    lock.unlock();
    relay_->poke();
    lock.lock();
    // A call that has started on the main thread is waited for to its end; one that has not
    // started is dropped when the worker is terminated, so shutdown never waits on the main
    // thread that is shutting down.
    wake_.wait(lock, [this] {
        return callState_ == CallState::Done || (terminated_ && callState_ == CallState::Pending);
    });
    callState_ = CallState::Idle;
    pendingCall_ = nullptr;
}

void TThreadUsb::runPendingCall() {
    std::unique_lock lock(mutex_);
    // A drain whose call was dropped, or already served by an earlier drain, finds nothing.
    if (callState_ != CallState::Pending) {
        return;
    }
    callState_ = CallState::Running;
    MainThreadCall call = pendingCall_;
    lock.unlock();
    (this->*call)();
    lock.lock();
    callState_ = CallState::Done;
    wake_.notify_all();
}

MainThreadRelay::MainThreadRelay(TThreadUsb& worker) : worker_(worker) {
    eventFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (eventFd_ >= 0) {
        notifier_ = new QSocketNotifier(eventFd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    }
}

MainThreadRelay::~MainThreadRelay() {
    delete notifier_;
    if (eventFd_ >= 0) {
        close(eventFd_);
    }
}

void MainThreadRelay::poke() {
    const std::uint64_t one = 1;
    // A full counter still leaves the descriptor readable: the poke is never lost.
    [[maybe_unused]] const ssize_t n = write(eventFd_, &one, sizeof one);
}

void MainThreadRelay::drain() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(eventFd_, &count, sizeof count);
    worker_.runPendingCall();
    worker_.startTimerIfAsked();
}

void TThreadUsb::syncConnection() {
    host_.repaintStatusBar();
}

void TThreadUsb::syncOperation() {
    const int operation = UsbOperation;
    const char* text = operation >= 0 && operation < static_cast<int>(UsbOperationNames.size())
                           ? UsbOperationNames[operation]
                           : "";
    host_.showOperation(QString::fromLatin1(text), UsbProgress);
}

void TThreadUsb::syncConfigOrigin() {
    host_.showConfigOrigin();
}
void TThreadUsb::syncMasterStatus() {
    host_.refreshMasterPanel();
}
void TThreadUsb::syncPlayerStatus() {
    host_.refreshPlayerPanel();
}
void TThreadUsb::syncEnableForm() {
    host_.enableForm();
}
void TThreadUsb::syncPlayerLayout() {
    host_.setPlayerLayout();
}
void TThreadUsb::syncMasterLayout() {
    host_.setMasterLayout();
}
void TThreadUsb::syncDownloadInterrupted() {
    host_.downloadInterrupted();
}

void TThreadUsb::startTimerIfAsked() {
    if (timerStartAsked_.exchange(false)) {
        TimerUsb->start();
    }
}
