// The stop of new transfers before the program ends: a configuration transfer or a table send
// that runs is let end, as the user's close waits for it, and none starts after the stop.
#include "link/thread_usb.h"
#include "platform/core/main_thread_waker.h"

bool TThreadUsb::stopTransfers(std::function<void()> ended) {
    std::lock_guard lock(mutex_);
    transfersStopped_ = true;
    if (!transferUnderWay_) {
        return false;
    }
    transferEnded_ = std::move(ended);
    return true;
}

bool TThreadUsb::beginTransfer() {
    std::lock_guard lock(mutex_);
    if (transfersStopped_) {
        return false;
    }
    transferUnderWay_ = true;
    return true;
}

bool TThreadUsb::waitTransferEnd(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, timeout, [this] { return !transferUnderWay_; });
}

void TThreadUsb::endTransfer() {
    {
        std::lock_guard lock(mutex_);
        if (!transferUnderWay_) {
            return;
        }
        transferUnderWay_ = false;
        wake_.notify_all();
        if (!transfersStopped_) {
            return;
        }
    }
    // Told through the waker, not Synchronize: what the main thread then does (the program's
    // end, which waits for this worker) must not run while the worker waits for it.
    transferEndTold_ = true;
    waker_->poke();
}

void TThreadUsb::tellTransferEndIfAsked() {
    if (!transferEndTold_.exchange(false)) {
        return;
    }
    std::function<void()> ended;
    {
        std::lock_guard lock(mutex_);
        ended.swap(transferEnded_);
    }
    if (ended) {
        ended();
    }
}
