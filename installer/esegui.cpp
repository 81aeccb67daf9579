#include "installer/esegui.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include <QFile>

#include "installer/dist_folders.h"
#include "installer/error_pass_through.h"
#include "installer/inst.h"
#include "installer/install_places.h"
#include "installer/install_values.h"
#include "installer/process_scan.h"
#include "installer/program_trust.h"
#include "platform/core/main_thread_waker.h"
#include "platform/gui/message_box.h"

extern char** environ;

TThreadLancio* ThreadLancio = nullptr;

namespace {

// How often the driver package's end is looked for.
constexpr int kExitPollMs = 20;
// How much of the package's standard error is kept: its reason is its first line.
constexpr std::size_t kDriverErrorsKept = 4096;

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
    if (thread_.joinable())
        return;
    driverFolder_ = Dist.driver.duplicate();
    rule_ = Dist.rule();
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
    // The package's standard error comes through a pipe, read without waiting. Its read end
    // stays open until the driver step ends, so that a driver installer the package leaves
    // running never writes into a closed pipe meanwhile.
    int errors[2] = {-1, -1};
    if (::pipe2(errors, O_CLOEXEC) == 0) {
        ::fcntl(errors[0], F_SETFL, O_NONBLOCK);
        driverErrorsFd_ = errors[0];
        passThrough_ = std::make_unique<ErrorPassThrough>();
    }
    struct ClosePipe {
        TThreadLancio& thread;
        ~ClosePipe() {
            if (thread.driverErrorsFd_ >= 0)
                ::close(thread.driverErrorsFd_);
            thread.driverErrorsFd_ = -1;
            thread.passThrough_.reset();
        }
    } closePipe{*this};
    const CheckedEntry package = trustedDriverPackage();
    const pid_t driver = startDriverPackage(package.fd(), errors[1]);
    if (errors[1] >= 0)
        ::close(errors[1]);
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

CheckedEntry TThreadLancio::trustedDriverPackage() {
    // An ordinary user's rule refuses nothing: the user runs what is theirs to run.
    CheckedEntry package = checkBelow(driverFolder_, kDriverPackageName, EntryKind::File, rule_);
    // No package is no fault: the installation goes on without, as without a "Driver" folder.
    if (refusedEntry(package) && !rule_.anyone) {
        driverRefused_ = QFile::decodeName(QByteArray::fromStdString(package.refused));
        driverRefusal_ = package.reason;
    }
    return package;
}

pid_t TThreadLancio::startDriverPackage(int program, int errorsFd) const {
    if (program < 0)
        return -1;
    char name[] = "kv4720-udev-rule";
    static_assert(sizeof name == sizeof kDriverPackageName);
    char* const argv[] = {name, nullptr};
    // The file that was checked is what runs, by its descriptor. That descriptor stays open in
    // the package's process: a script's interpreter reads the script by this name.
    const std::string path = "/proc/self/fd/" + std::to_string(program);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    if (errorsFd >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, errorsFd, STDERR_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, program, program);
    pid_t pid = -1;
    const int started = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

void TThreadLancio::readDriverErrors() {
    if (driverErrorsFd_ < 0)
        return;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(driverErrorsFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // nothing more for now, or the end
        passThrough_->pass(buffer, std::size_t(n));
        const std::size_t room = kDriverErrorsKept - driverErrors_.size();
        driverErrors_.append(buffer, std::min(room, std::size_t(n)));
    }
}

QString TThreadLancio::driverPackageReason() const {
    const std::string firstLine = driverErrors_.substr(0, driverErrors_.find('\n'));
    return QString::fromLocal8Bit(firstLine).trimmed();
}

bool TThreadLancio::waitForExit(pid_t pid) {
    for (;;) {
        int status = 0;
        readDriverErrors();
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            readDriverErrors();  // what it wrote before it ended
            // The package fails when it could not install the rule (not root, udev not reloaded).
            driverStatus_ = status;
            driverFailed_ = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
            return true;
        }
        if (ended < 0 && errno != EINTR) {
            // Its end is unknown: the rule cannot be taken as installed.
            driverWaitError_ = errno;
            driverFailed_ = true;
            return true;
        }
        if (!sleepMs(kExitPollMs))
            return false;
    }
}

bool TThreadLancio::sleepMs(int ms) {
    readDriverErrors();
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return abandoned_; });
}

bool TThreadLancio::IsDPInstRunning() {
    // Only the installer's own user's: any user may start a program of that name.
    const std::optional<bool> runs = processNamedRuns("DPInst", ::getuid(), processFolder_);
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
