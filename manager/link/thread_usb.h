// The link worker: identifies the unit behind the device, reads its status without pause and
// serves the requests that the main window raises between two reads. Its machine has 16 states
// in 8 pairs, one step for each pair (stepOf(UsbStep)); a failed step hands over to recoverLink.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "data/config_image.h"
#include "link/link_host.h"
#include "link/usb_frame.h"
#include "link/usb_step.h"

class TTimerUsb;

namespace kv {
class MainThreadWaker;
}

class TThreadUsb {
  public:
    // Runs on the main thread. Opens the device: on success the worker starts at once at the
    // identification; else the detection timer looks for a device every 500 ms. The worker is
    // always created suspended; CreateSuspended false only starts it even without a device.
    TThreadUsb(bool CreateSuspended, LinkHost& host);
    // Asks the worker to end, wakes it and waits for it, so that the device is closed.
    ~TThreadUsb();
    TThreadUsb(const TThreadUsb&) = delete;
    TThreadUsb& operator=(const TThreadUsb&) = delete;

    // The first call starts the worker; later calls end its suspension. A resume that comes
    // before the worker has suspended itself is kept, so it is never lost.
    void Resume();
    // Only asks: the loop ends at its next test. Wakes a sleeping, suspended or waiting worker;
    // a main-thread call the worker is waiting for and that has not started is dropped.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    // Waits up to `timeout` for the loop to end and then joins the thread. True when the worker
    // has ended (or never started).
    bool waitFinished(std::chrono::milliseconds timeout);

    // Main thread, for an end that must not cut a transfer: from now on no configuration
    // transfer and no summer-time table send starts, and a request raised but not yet served
    // stays unserved. True when one is under way: `ended` then runs once on the main thread,
    // from its event loop, when that one has ended, whole or cut by a failure (the recovery ends
    // it). False when none is: `ended` never runs.
    bool stopTransfers(std::function<void()> ended);
    // Main thread: waits up to `timeout` for the transfer under way, if any, to end. True when
    // none is under way any more.
    bool waitTransferEnd(std::chrono::milliseconds timeout);
    // Main thread, when its event loop will run no more (the display is lost): the worker makes
    // no main-thread call from now on and drops the one it waits for, so that it goes on alone.
    void goOnWithoutMainThread();

    // The detection timer, on the main thread, 500 ms.
    TTimerUsb* TimerUsb = nullptr;

    // Main-thread calls: each runs one change of the main window on the main thread. The worker
    // passes them to Synchronize; the constructor and the detection timer call them directly.
    void syncConnection();
    void syncOperation();
    void syncConfigOrigin();
    void syncMasterStatus();
    void syncPlayerStatus();
    void syncEnableForm();
    void syncPlayerLayout();
    void syncMasterLayout();
    void syncDownloadInterrupted();

  private:
    using MainThreadCall = void (TThreadUsb::*)();

    void run();
    void Execute();

    enum class StepResult : int { Failed = 0, GoOn = 1 };
    enum class RecoveryResult : int { LinkGoesOn = 0, DeviceGone = 1 };

    // The eight steps; each serves both states of its pair.
    StepResult scaricaStato();
    StepResult leggiStato();
    StepResult scaricaConfig();
    StepResult leggiConfig();
    StepResult cercaId();
    StepResult scaricaPlayer();
    StepResult leggiPlayer();
    StepResult scaricaLegal();

    void masterDispatch();
    void playerDispatch();
    // The acknowledgement of a player write or table send: the served request cleared, back to
    // the block read.
    StepResult takePlayerAck(std::uint8_t command, LinkState sendState, std::atomic<int>& request);
    void endOfUpload();
    void endOfDownload();
    // The window enabled again at the end of a transfer, unless another transfer has been asked
    // for meanwhile: that one is served next, with the window still blocked.
    void enableFormUnlessRequested();
    // Main thread: the uploaded image replaces ConfigImage, unless the request was dropped by a
    // change of the configuration on the PC since.
    void installUploadedImage();
    // Main thread: the image a download sends, taken as it starts.
    void takeDownloadImage();
    // A refused reply: back to `sendState` to send the same request again, or fail at the
    // third refusal in a row.
    StepResult refused(LinkState sendState);

    // DeviceGone: the worker then suspends itself.
    RecoveryResult recoverLink();

    // Worker: a transfer is to start. False when transfers have been stopped: it does not.
    bool beginTransfer();
    // Worker: the transfer under way, if any, has ended; the main thread is told when it waits.
    void endTransfer();
    // Runs the wait's `ended` once the transfer has ended (main thread).
    void tellTransferEndIfAsked();

    // Runs `call` on the main thread and waits until it has run; at once on the main thread.
    // False when the call was dropped: the worker was terminated, or the main thread serves no
    // more calls.
    bool Synchronize(MainThreadCall call);
    // Runs the call the worker waits for (main thread).
    void runPendingCall();
    // Starts TimerUsb when the recovery asked for it (main thread).
    void startTimerIfAsked();
    // Sleeps, woken early by Terminate. False when terminated.
    bool sleepMs(int ms);
    // The pause after a reply: `ms` from the moment the reply was taken, so the main-thread calls
    // made in between are part of it rather than added to it. False when terminated.
    bool sleepAfterReply(int ms);
    // leggiUsb, noting when the reply was taken.
    ReadResult takeReply(int length, std::span<std::uint8_t> image, std::uint8_t command,
                         int index);
    // Both sleeps: `ms` from `from`, told to the link's wait watcher first.
    bool sleepFrom(std::chrono::steady_clock::time_point from, int ms);
    bool sleepUntil(std::chrono::steady_clock::time_point deadline);
    // Worker: has the main thread start TimerUsb. A resume that beats the suspension is kept.
    void armDetectionTimer();
    void suspendSelf();

    LinkHost& host_;
    // Runs the pending main-thread call and the timer's arming on the main thread.
    kv::MainThreadWaker* waker_ = nullptr;
    std::thread::id mainThread_;
    std::thread thread_;

    // Guards everything below and the hand-over of main-thread calls.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> timerStartAsked_{false};
    std::atomic<bool> transferEndTold_{false};
    bool started_ = false;
    bool finished_ = false;
    bool resumePending_ = false;
    enum class CallState { Idle, Pending, Running, Done };
    CallState callState_ = CallState::Idle;
    MainThreadCall pendingCall_ = nullptr;
    bool transfersStopped_ = false;
    bool transferUnderWay_ = false;
    bool mainThreadGone_ = false;
    std::function<void()> transferEnded_;  // set and run on the main thread

    // An upload lands here and replaces ConfigImage only once block 127 has arrived, so a
    // failed upload leaves ConfigImage as it was.
    std::unique_ptr<TConfigImage> uploadImage_;
    // A download sends this copy of ConfigImage: the worker never reads ConfigImage itself.
    std::unique_ptr<TConfigImage> downloadImage_;
    // Worker only: page 0, which holds the master's address, has been read since the master was
    // identified. No configuration transfer starts before.
    bool pageZeroRead_ = false;
    // Worker only: when the last reply was taken.
    std::chrono::steady_clock::time_point replyTakenAt_;
};

// Program exit: terminates the worker, wakes it and waits up to `timeout` for it to close the
// device; then deletes ThreadUsb. False when the worker did not end in time (ThreadUsb is then
// left alone, as the thread still uses it).
bool shutdownLink(std::chrono::milliseconds timeout = std::chrono::seconds(2));
