#include "installer/esegui.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>

#include "installer/inst.h"
#include "installer/install_places.h"
#include "installer/process_scan.h"
#include "platform/main_thread_waker.h"
#include "platform/message_box.h"

extern char** environ;

TThreadLancio* ThreadLancio = nullptr;

namespace {

// How often the driver package's end is looked for.
constexpr int kExitPollMs = 20;

}  // namespace

TThreadLancio::TThreadLancio(bool CreateSuspended)
    : waker_(new kv::MainThreadWaker([this] { serveThread(); }, this)) {
    if (!CreateSuspended)
        Resume();
}

TThreadLancio::~TThreadLancio() {
    Abandon();
    if (thread_.joinable())
        thread_.join();
}

void TThreadLancio::Resume() {
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void TThreadLancio::run() {
    Execute();
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    waker_->poke();
}

void TThreadLancio::serveThread() {
    std::unique_lock lock(mutex_);
    if (failureBoxAsked_) {
        failureBoxAsked_ = false;
        if (!abandoned_) {
            lock.unlock();
            kv::messageBox(Form1,
                           QStringLiteral("The list of running programs cannot be read: the "
                                          "installer does not wait for the driver installation."),
                           QStringLiteral("Error"));
            lock.lock();
        }
        failureBoxShown_ = true;
        wake_.notify_all();
    }
    if (ended_) {
        ended_ = false;
        lock.unlock();
        FinishInstallation(this);
    }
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
        if (ended == pid) {
            // The package fails when it could not install the rule (not root, udev not reloaded).
            driverStatus_ = status;
            driverFailed_ = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
            return true;
        }
        if (ended < 0 && errno != EINTR)
            return true;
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
    std::unique_lock lock(mutex_);
    failureBoxAsked_ = true;
    failureBoxShown_ = false;
    lock.unlock();
    waker_->poke();
    lock.lock();
    wake_.wait(lock, [this] { return failureBoxShown_ || abandoned_; });
}
