// Synchronize and the eight main-thread calls of the link.
#include <QString>

#include "data/dati.h"
#include "link/thread_usb.h"
#include "link/timer_usb.h"
#include "link/usb_state.h"
#include "platform/core/main_thread_waker.h"

bool TThreadUsb::Synchronize(MainThreadCall call) {
    if (std::this_thread::get_id() == mainThread_) {
        (this->*call)();
        return true;
    }
    std::unique_lock lock(mutex_);
    if (terminated_ || mainThreadGone_) {
        return false;
    }
    pendingCall_ = call;
    callState_ = CallState::Pending;
    lock.unlock();
    waker_->poke();
    lock.lock();
    // A call that has started on the main thread is waited for to its end; one that has not
    // started is dropped when the worker is terminated, so shutdown never waits on the main
    // thread that is shutting down, or when the main thread serves no more calls.
    wake_.wait(lock, [this] {
        return callState_ == CallState::Done ||
               ((terminated_ || mainThreadGone_) && callState_ == CallState::Pending);
    });
    const bool ran = callState_ == CallState::Done;
    callState_ = CallState::Idle;
    pendingCall_ = nullptr;
    return ran;
}

void TThreadUsb::goOnWithoutMainThread() {
    std::lock_guard lock(mutex_);
    mainThreadGone_ = true;
    wake_.notify_all();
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

void TThreadUsb::syncConnection() {
    host_.repaintStatusBar();
}

void TThreadUsb::syncOperation() {
    host_.showOperation(QString::fromLatin1(operationName(UsbOperation)), UsbProgress);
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
