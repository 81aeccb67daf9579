// The worker's life: construction on the main thread, the loop, suspension and resumption,
// termination and the bounded wait at program exit.
#include "link/thread_usb.h"

#include <sys/prctl.h>

#include "data/dati.h"
#include "link/link_waits.h"
#include "link/timer_usb.h"
#include "link/usb_io.h"
#include "link/usb_state.h"
#include "platform/core/main_thread_waker.h"

namespace {
constexpr int kTimerIntervalMs = 500;
}

TThreadUsb::TThreadUsb(bool CreateSuspended, LinkHost& host)
    : host_(host),
      mainThread_(std::this_thread::get_id()),
      uploadImage_(std::make_unique<TConfigImage>()),
      downloadImage_(std::make_unique<TConfigImage>()) {
    waker_ = new kv::MainThreadWaker([this] {
        runPendingCall();
        startTimerIfAsked();
        tellTransferEndIfAsked();
    });
    TimerUsb = new TTimerUsb(*this);
    TimerUsb->setInterval(kTimerIntervalMs);
    if (openUsb() == OpenResult::Opened) {
        ConnectionState = csSearching;
        Synchronize(&TThreadUsb::syncConnection);
        UsbStep = LinkState::Identify;
        UsbOperation = LinkOperation::IdSearch;
        Synchronize(&TThreadUsb::syncOperation);
        Resume();
    } else {
        ConnectionState = csNotConnected;
        Synchronize(&TThreadUsb::syncConnection);
        UsbOperation = LinkOperation::None;
        Synchronize(&TThreadUsb::syncOperation);
        TimerUsb->start();
        link_waits::tell({link_waits::WaitKind::Detection, UsbStep.load(), TimerUsb->interval(),
                          std::chrono::steady_clock::now()});
    }
    // started_ changes only on the main thread (Resume), so it is read here without the lock.
    if (!CreateSuspended && !started_) {
        Resume();
    }
}

TThreadUsb::~TThreadUsb() {
    Terminate();
    if (!waitFinished(std::chrono::seconds(2))) {
        // The thread still uses this object: wait for it rather than free memory under it.
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // Never started: the device may still be open from the constructor or the timer.
    if (UsbHandle.load() != 0 && !started_) {
        FT_Close(UsbHandle.exchange(0));
    }
    delete TimerUsb;
    delete waker_;
}

void TThreadUsb::Resume() {
    std::unique_lock lock(mutex_);
    if (!started_) {
        started_ = true;
        lock.unlock();
        thread_ = std::thread([this] { run(); });
        return;
    }
    resumePending_ = true;
    wake_.notify_all();
}

void TThreadUsb::Terminate() {
    std::lock_guard lock(mutex_);
    terminated_ = true;
    wake_.notify_all();
}

bool TThreadUsb::waitFinished(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!started_) {
        return true;
    }
    if (!wake_.wait_for(lock, timeout, [this] { return finished_; })) {
        return false;
    }
    lock.unlock();
    if (thread_.joinable()) {
        thread_.join();
    }
    return true;
}

void TThreadUsb::run() {
    // The link's sleeps end as close to their time as the kernel can: the default slack of
    // 50 us per sleep adds up over the ten rounds a second.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    Execute();
    std::lock_guard lock(mutex_);
    finished_ = true;
    wake_.notify_all();
}

void TThreadUsb::Execute() {
    while (!Terminated()) {
        StepResult result = StepResult::GoOn;
        switch (stepOf(UsbStep)) {
            case LinkState::WritePage:
                result = scaricaStato();
                break;
            case LinkState::ReadPage:
                result = leggiStato();
                break;
            case LinkState::WriteConfigBlock:
                result = scaricaConfig();
                break;
            case LinkState::ReadConfigBlock:
                result = leggiConfig();
                break;
            case LinkState::Identify:
                result = cercaId();
                break;
            case LinkState::WritePlayerBlock:
                result = scaricaPlayer();
                break;
            case LinkState::ReadPlayerBlock:
                result = leggiPlayer();
                break;
            case LinkState::SendLegalTable:
                result = scaricaLegal();
                break;
            default:
                UsbStep = LinkState::Identify;
                break;  // never set; start again with the identification
        }
        if (result == StepResult::Failed && recoverLink() == RecoveryResult::DeviceGone) {
            suspendSelf();
        }
    }
    FT_HANDLE handle = UsbHandle.exchange(0);
    if (handle != 0) {
        FT_Close(handle);
    }
}

bool TThreadUsb::sleepMs(int ms) {
    return sleepFrom(std::chrono::steady_clock::now(), ms);
}

bool TThreadUsb::sleepAfterReply(int ms) {
    return sleepFrom(replyTakenAt_, ms);
}

bool TThreadUsb::sleepFrom(std::chrono::steady_clock::time_point from, int ms) {
    link_waits::tell({link_waits::WaitKind::Sleep, UsbStep.load(), ms, from});
    return sleepUntil(from + std::chrono::milliseconds(ms));
}

void TThreadUsb::armDetectionTimer() {
    // The timer belongs to the main thread: it is started there, so its first tick comes 500 ms
    // after this or later.
    link_waits::tell({link_waits::WaitKind::Detection, UsbStep.load(), TimerUsb->interval(),
                      std::chrono::steady_clock::now()});
    timerStartAsked_ = true;
    waker_->poke();
}

bool TThreadUsb::sleepUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_until(lock, deadline, [this] { return terminated_.load(); });
}

ReadResult TThreadUsb::takeReply(int length, std::span<std::uint8_t> image, std::uint8_t command,
                                 int index) {
    const ReadResult result = leggiUsb(length, image, command, index);
    replyTakenAt_ = std::chrono::steady_clock::now();
    return result;
}

void TThreadUsb::suspendSelf() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return resumePending_ || terminated_; });
    resumePending_ = false;
}

bool shutdownLink(std::chrono::milliseconds timeout) {
    if (ThreadUsb == nullptr) {
        return true;
    }
    ThreadUsb->Terminate();
    if (!ThreadUsb->waitFinished(timeout)) {
        return false;
    }
    delete ThreadUsb;
    ThreadUsb = nullptr;
    return true;
}
