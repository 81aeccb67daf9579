// The installation proper, on the main thread once the driver step has ended: the copy of the
// manager's folder and the desktop launcher.
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <new>

#include "installer/desktop_entry.h"
#include "installer/dist_folders.h"
#include "installer/driver/driver_package_codes.h"
#include "installer/esegui.h"
#include "installer/folder_claim.h"
#include "installer/folder_copy.h"
#include "installer/inst.h"
#include "installer/install_places.h"
#include "installer/install_values.h"
#include "installer/launcher_file.h"
#include "installer/manager_files.h"
#include "installer/termination_signals.h"
#include "platform/gui/message_box.h"
#include "platform/gui/static_text.h"

void TThreadLancio::FinishInstallation(TThreadLancio*) {
    {
        std::lock_guard lock(mutex_);
        if (abandoned_)
            return;
    }
    TForm1* form = Form1;
    // A signal during the driver step, or while a box below was shown: nothing is installed.
    const auto stopped = [form] {
        if (terminationSignals() == 0)
            return false;
        form->close();
        return true;
    };
    if (stopped())
        return;
    // Without the rule the R4720 cannot be used: say so before the installation goes on.
    if (!driverPackageRefused().isEmpty())
        kv::messageBox(form,
                       driverPackageRefusedText(driverPackageRefused(), driverPackageRefusal()),
                       QStringLiteral("Warning"), kv::MsgButtons::Ok, kv::MsgIcon::Warning);
    else if (driverPackageFailed())
        kv::messageBox(form,
                       driverPackageFailureText(driverPackageStatus(), driverPackageReason(),
                                                ::geteuid() == 0, driverPackageWaitError()),
                       QStringLiteral("Warning"), kv::MsgButtons::Ok, kv::MsgIcon::Warning);
    if (stopped())
        return;
    form->STfinish->setText(QStringLiteral("Copying application files"));
    DestDir += QStringLiteral("/KV4720_") + AppVersionTag;
    if (InstallApplication(form) != 0)
        return;  // the copy failed and the wizard is closed
    form->STfinish->setText(QStringLiteral("Installation completed !!!"));
    form->Bfinish->setEnabled(true);
    form->Bfinish->setFocus(Qt::OtherFocusReason);
}

namespace {

// `text` as one argument of a POSIX shell command.
QString shellQuoted(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

}  // namespace

QString driverPackageFailureText(int status, const QString& reason, bool asRoot, int waitError) {
    // The rule is in place: running the package again would fail the same way.
    if (waitError == 0 && WIFEXITED(status) && WEXITSTATUS(status) == kDriverRuleNotReloaded)
        return QStringLiteral(
            "The USB rule for the R4720 was installed, but udev did not reload its rules.\n\n"
            "To use the R4720 now, run as root:\n"
            "    udevadm control --reload-rules && udevadm trigger\n"
            "or unplug the R4720 and plug it in again.");
    const QString ending = waitError != 0 ? QStringLiteral("could not be waited for: ") +
                                                QString::fromLocal8Bit(std::strerror(waitError))
                           : WIFEXITED(status)
                               ? QStringLiteral("ended with code %1").arg(WEXITSTATUS(status))
                               : QStringLiteral("was ended by signal %1").arg(WTERMSIG(status));
    const QString package = shellQuoted(QDir::cleanPath(DriverPackage));
    QString text =
        QStringLiteral("The USB rule for the R4720 was not installed: the driver package ") +
        ending + u'.';
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    // Only a user who is not root needs sudo; root is told to mend the reason first, or the
    // package would fail again the same way.
    if (!asRoot)
        text += QStringLiteral("\n\nTo install it, run as root:\n    sudo ");
    else if (!reason.isEmpty())
        text += QStringLiteral("\n\nTo install it once that is mended, run:\n    ");
    else
        text += QStringLiteral("\n\nTo install it, run:\n    ");
    return text + package + QStringLiteral("\nthen plug the R4720 in again.");
}

QString driverPackageRefusedText(const QString& refused, const QString& reason) {
    // Joined, not formatted: the paths may hold "%1".
    return QStringLiteral("The USB rule for the R4720 was not installed: the driver package \"") +
           DriverPackage + QStringLiteral("\" was not started, as \"") + refused +
           QStringLiteral("\" ") + reason +
           QStringLiteral(
               ". An installation as root runs no program that another user could have "
               "changed.\n\nTo install the rule, put the installer's folder where only root or "
               "the installer's owner may change it and run the installer from there again; then "
               "plug the R4720 in again.");
}

namespace {

// What the box of a failed copy says.
QString copyFailureText(const CopyResult& copy) {
    // An entry that is not the installation's came into the folder after the wizard looked at
    // it.
    if (copy.foreign)
        return QStringLiteral(
                   "Cannot install into \"%1\": \"%2\" is not part of the KV4720 Manager, and "
                   "an installation as root does not take it over.")
            .arg(DestDir, copy.path);
    if (copy.oversized)
        return QStringLiteral(
                   "Cannot install into \"%1\": \"%2\" holds more than %3 bytes, more than "
                   "the KV4720 Manager ever writes there, and an installation as root does not "
                   "copy it.\n\nPlease move it away and install again.")
            .arg(DestDir, copy.path, QString::number(keptFileLimit()));
    return QStringLiteral("Cannot copy \"%1\": %2")
        .arg(copy.path, QString::fromLocal8Bit(std::strerror(copy.error)));
}

// The copy and, installed by root, the manager's own files, shared with the device group in
// the folder that the copy went into.
// The manager's folder is the one the installer opened at its start: one that failed (refused
// or missing) gives nothing to copy.
CopyResult copyAndShare(FolderClaim& claim) {
    const int source = Dist.manager.fd();
    if (source < 0)
        return {Dist.manager.error, SourceDir};
    if (::geteuid() != 0)
        return copyFolderInto(source, SourceDir, DestDir, CopyOwner::Caller);
    installfs::Fd installed;
    CopyResult copy = copyFolderInto(source, SourceDir, DestDir, CopyOwner::System,
                                     sharedFileNames(), &claim, &installed);
    const std::optional<gid_t> group = deviceGroup();
    if (copy.error == 0 && group && terminationSignals() == 0)
        copy = shareManagerFiles(installed.get(), DestDir, *group);
    return copy;
}

}  // namespace

int InstallApplication(TForm1* Form) {
    if (!Form->CheckPathInst->isChecked())
        return 0;
    // Installed by root, the program is root's alone and the manager's own files are shared with
    // the users of the USB device; anyone else installs for themselves. The user's folders that
    // a system copy takes over are held until the installation is complete.
    FolderClaim claim;
    CopyResult copy;
    try {
        copy = copyAndShare(claim);
    } catch (const std::bad_alloc&) {
        copy = {ENOMEM, DestDir};
    } catch (...) {
        copy = {EIO, DestDir};
    }
    // A signal during the copy: the launcher is not made for it.
    if (copy.error == 0 && terminationSignals() > 0)
        copy.error = EINTR;
    if (copy.error != 0) {
        // Not installed: the folders go back to their owners as they were, with what was copied.
        claim.giveBack();
        // What the copy itself reports, then its result value; the program ends there, before
        // any launcher could point to a half-copied manager. Ended by a signal, it asks nothing.
        if (terminationSignals() == 0)
            kv::messageBox(nullptr, copyFailureText(copy), QStringLiteral("Error copying files"),
                           kv::MsgButtons::Ok, kv::MsgIcon::Error);
        if (terminationSignals() == 0)
            kv::messageBox(Form, QString::number(copy.error), QStringLiteral("Error"));
        Form->close();
        return copy.error;
    }
    claim.keep();
    // Desktops watch their folders themselves: nothing to tell them about the new one.
    if (!Form->CheckPathIcon->isChecked())
        return 0;
    Form->STfinish->setText(QStringLiteral("Creating desktop shortcut"));
    const QString linkPath = launcherFolder() + u'/' + launcherFileName(AppDescription);
    // A launcher that cannot be written is not reported: the installation is complete all
    // the same.
    CreateLink(DestDir, linkPath, QStringLiteral("TelkLink"));
    return 0;
}

int CreateLink(QString& folder, const QString& linkPath, const QString& description) {
    DesktopLauncher launcher;
    launcher.name = AppDescription;
    launcher.comment = description;
    launcher.workingDir = folder;
    folder += QStringLiteral("/kv4720");
    launcher.program = folder;
    return writeLauncherFile(linkPath, desktopEntryText(launcher).toUtf8());
}
