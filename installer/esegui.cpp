#include "installer/esegui.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>

#include "installer/inst.h"
#include "installer/install_places.h"
#include "installer/process_scan.h"
#include "platform/message_box.h"

extern char** environ;

TThreadLancio* ThreadLancio = nullptr;

namespace {

// How often the driver package's end is looked for.
constexpr int kExitPollMs = 20;

}  // namespace

TThreadLancio::TThreadLancio(bool CreateSuspended) {
    // The thread object lives on the main thread, so the end handler runs there.
    connect(this, &QThread::finished, this, [this] { FinishInstallation(this); });
    if (!CreateSuspended)
        Resume();
}

TThreadLancio::~TThreadLancio() {
    Abandon();
    wait();
}

void TThreadLancio::Resume() {
    if (!isRunning() && !isFinished())
        start();
}

void TThreadLancio::Terminate() {
    terminated_ = true;
}

void TThreadLancio::Abandon() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    wake_.notify_all();
}

void TThreadLancio::Execute() {
    if (Terminated())
        return;
    const pid_t driver = startDriverPackage();
    // A package that could not start ends the wait at once.
    if (driver > 0 && !waitForExit(driver))
        return;
    if (!sleepMs(200))
        return;
    while (IsDPInstRunning()) {
        if (!sleepMs(500))
            return;
    }
}

pid_t TThreadLancio::startDriverPackage() const {
    char name[] = "kv4720-udev-rule";
    static_assert(sizeof name == sizeof kDriverPackageName);
    char* const argv[] = {name, nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, kDriverPackagePath, nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

bool TThreadLancio::waitForExit(pid_t pid) {
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR))
            return true;  // its exit code is not looked at
        if (!sleepMs(kExitPollMs))
            return false;
    }
}

bool TThreadLancio::sleepMs(int ms) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return abandoned_; });
}

bool TThreadLancio::IsDPInstRunning() {
    const std::optional<bool> runs = processNamedRuns("DPInst", processFolder_);
    if (!runs) {
        showProcessListFailure();
        return false;
    }
    return *runs;
}

void TThreadLancio::showProcessListFailure() {
    {
        std::lock_guard lock(mutex_);
        failureShown_ = false;
    }
    // Posted to this object, which lives on the main thread: when the program ends first, the
    // call is dropped with the object.
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                std::lock_guard lock(mutex_);
                if (abandoned_)
                    return;
            }
            kv::messageBox(Form1,
                           QStringLiteral("The list of running programs cannot be read: the "
                                          "installer does not wait for the driver installation."),
                           QStringLiteral("Error"));
            {
                std::lock_guard lock(mutex_);
                failureShown_ = true;
            }
            wake_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return failureShown_ || abandoned_; });
}
