// The installation thread TThreadLancio: it starts the driver package and waits until the
// driver installation has finished; its end hands over, on the main thread, to the copy of the
// manager's folder and the desktop launcher.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "installer/program_trust.h"

class ErrorPassThrough;
class TForm1;

namespace kv {
class MainThreadWaker;
}

class TThreadLancio : public QObject {
    Q_OBJECT

  public:
    // The wizard creates it suspended; its end runs FinishInstallation on the main thread.
    explicit TThreadLancio(bool CreateSuspended);
    // Abandons the installation and joins the thread.
    ~TThreadLancio() override;
    TThreadLancio(const TThreadLancio&) = delete;
    TThreadLancio& operator=(const TThreadLancio&) = delete;

    // Starts the thread; it runs once.
    void Resume();
    // Asks the thread to end: before it has run, Execute then returns at once.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    // Program end: every wait of the thread ends at once (the driver package goes on by itself)
    // and nothing is copied.
    void Abandon();

    // The rest of the installation, on the main thread, once Execute has returned.
    void FinishInstallation(TThreadLancio* Sender);

    // Whether the driver package ended with a code other than 0 or was killed, or its end could
    // not be waited for; its wait status, or the errno of the failed wait; the reason it gave, the
    // first line of its standard error (empty when it gave none). Read on the main thread once
    // Execute has returned.
    bool driverPackageFailed() const { return driverFailed_; }
    int driverPackageStatus() const { return driverStatus_; }
    int driverPackageWaitError() const { return driverWaitError_; }
    QString driverPackageReason() const;
    // Why an installation as root did not start the driver package: the file or folder refused
    // and what is wrong with it; empty when it was not refused.
    const QString& driverPackageRefused() const { return driverRefused_; }
    const QString& driverPackageRefusal() const { return driverRefusal_; }

    // Where the process list is read from; /proc unless a test points elsewhere.
    void setProcessFolder(std::string folder) { processFolder_ = std::move(folder); }

  private:
    // The thread: Execute, then its end handed over to the main thread.
    void run();
    void Execute();
    // Main thread: what the thread asked for, the box of the process list or the end.
    void serveThread();
    // Whether a driver installer process ("DPInst...") runs. When the process list cannot be
    // read, a box says so and the answer is false.
    bool IsDPInstRunning();
    // The driver package to run, open: the one in the driver folder that the installer opened at
    // its start, which an installation as root runs only when no other user can change it (else
    // it notes why and gives none).
    CheckedEntry trustedDriverPackage();
    // The program open at `program` as a new process, its standard error into `errorsFd` (its own
    // when -1), or -1 when it could not start.
    pid_t startDriverPackage(int program, int errorsFd) const;
    // False when the installation was abandoned before the process ended; else its wait status
    // is kept.
    bool waitForExit(pid_t pid);
    // Takes what the package has written to its standard error so far, and passes it on, without
    // waiting.
    void readDriverErrors();
    // False when the installation was abandoned during the sleep.
    bool sleepMs(int ms);
    // Shows the box that the process list is unreadable, on the main thread, and waits until it
    // is closed (or the installation is abandoned).
    void showProcessListFailure();

    std::atomic<bool> terminated_{false};
    std::string processFolder_ = "/proc";
    // The driver folder as the installer opened it, and the rule the package is held to, as the
    // thread found them when it was started.
    CheckedEntry driverFolder_;
    TrustRule rule_;
    std::thread thread_;
    kv::MainThreadWaker* waker_ = nullptr;

    // Guards the hand-over between the thread and the main thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool abandoned_ = false;
    bool failureBoxAsked_ = false;
    bool failureBoxShown_ = false;
    bool ended_ = false;
    // Set by the thread before it ends; the main thread reads them after the end's hand-over.
    bool driverFailed_ = false;
    int driverStatus_ = 0;
    int driverWaitError_ = 0;
    // The read end of the package's standard error while Execute runs, and the start of what
    // came through it.
    int driverErrorsFd_ = -1;
    std::unique_ptr<ErrorPassThrough> passThrough_;
    std::string driverErrors_;
    QString driverRefused_;
    QString driverRefusal_;
};

extern TThreadLancio* ThreadLancio;

// The warning that the driver package with wait status `status` failed (or whose end could not
// be waited for, with `waitError`): the USB rule is not installed, the package's `reason`, and
// the command that installs it (through sudo when the installer does not run `asRoot`); or, when
// the package wrote the rule but udev did not reload it, the commands that load it.
QString driverPackageFailureText(int status, const QString& reason, bool asRoot, int waitError = 0);

// The warning that an installation as root did not start the driver package, as `refused` (the
// package or a folder above it) is not root's alone: `reason` says what is wrong with it.
QString driverPackageRefusedText(const QString& refused, const QString& reason);

// Copies the manager's folder into DestDir and makes the desktop launcher, as the wizard's
// choices say. 0 when the installation goes on; the copy's error when it failed: the error was
// shown and the wizard closed.
int InstallApplication(TForm1* Form);

// Writes the launcher `linkPath` that starts `folder` + "/kv4720" in `folder`, named after
// AppDescription with `description` as its comment. `folder` is extended in place to the
// program's path. 0, or the errno of the failed step.
int CreateLink(QString& folder, const QString& linkPath, const QString& description);
