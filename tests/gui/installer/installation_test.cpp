// The installation after "Install": the driver package and the wait for its driver installer,
// the copy of the manager's folder, the desktop launcher, and their failures.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDirIterator>
#include <QEvent>
#include <QSignalSpy>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>

#include "installation_helpers.h"
#include "installer/manager_files.h"
#include "installer_fixture.h"

namespace {

using kv::DialogAnswer;
using kv::ScriptedDialogs;
using kv::test::asNobody;
using kv::test::FileSizeLimit;
using kv::test::filesUnder;
using kv::test::pumpUntil;
using kv::test::writeNew;

// The texts STfinish showed on the screen, in order, and how often it was painted.
class PaintedTexts : public QObject {
  public:
    explicit PaintedTexts(kv::StaticText* text) : text_(text) { text->installEventFilter(this); }
    QStringList texts;
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (texts.isEmpty() || texts.last() != text_->text())
                texts << text_->text();
        }
        return false;
    }

  private:
    kv::StaticText* text_;
};

// An entry as lstat sees it: owner, group and mode, when it last changed (a change of owner or
// mode included) and when it was last written.
struct FileState {
    QString owner;
    QString changed;
    QString written;
    bool operator==(const FileState&) const = default;
};

void PrintTo(const FileState& state, std::ostream* out) {
    *out << state.owner.toStdString() << ", changed " << state.changed.toStdString() << ", written "
         << state.written.toStdString();
}

FileState fileState(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return {QStringLiteral("missing"), {}, {}};
    auto time = [](const timespec& t) {
        return QStringLiteral("%1.%2").arg(t.tv_sec).arg(t.tv_nsec);
    };
    return {QStringLiteral("%1:%2 %3").arg(st.st_uid).arg(st.st_gid).arg(st.st_mode, 0, 8),
            time(st.st_ctim), time(st.st_mtim)};
}

TEST_F(InstallerTest, InstallsAfterTheDriverInstallerHasEnded) {
    qputenv("FAKE_DRIVER_MODE", "dpinst");
    ScriptedDialogs dialogs;
    TForm1& form = start();
    PaintedTexts painted(form.STfinish);
    walkToSummary();
    click(form.BtnGoFw);
    EXPECT_EQ(form.currentPage(), form.Pfinish);
    // The wait runs on the thread: while the driver installer runs, the window repaints and
    // nothing is copied.
    ASSERT_TRUE(pumpUntil([&] { return runs(driverChild()); }, std::chrono::seconds(20)));
    const int paints = painted.paints;
    form.STfinish->update();
    ASSERT_TRUE(pumpUntil([&] { return painted.paints > paints; }, std::chrono::seconds(20)));
    EXPECT_TRUE(runs(driverChild()));
    EXPECT_EQ(painted.texts, QStringList({"Driver Preinstallation"}));
    EXPECT_EQ(driverRecord("argv0"), "kv4720-udev-rule");
    EXPECT_EQ(driverRecord("argc"), "1");
    EXPECT_EQ(driverRecord("cwd"), dist_);
    EXPECT_FALSE(QFileInfo::exists(installed()));
    EXPECT_FALSE(form.Bfinish->isEnabled());

    release();
    ASSERT_TRUE(pumpUntil([&] { return form.Bfinish->isEnabled(); }));
    EXPECT_FALSE(runs(driverChild()));
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_EQ(readFile(installed() + "/kv4720"), readFile(dist_ + "/Telk/kv4720"));
    EXPECT_TRUE(QFileInfo(installed() + "/kv4720").isExecutable());
    QStringList files{"Language", "Language/Lingue.txt", "help", "kv4720"};
    if (geteuid() == 0 && deviceGroup()) {
        // Installed by root: the manager's own files come with the installation.
        for (const ManagerFile& file : managerFiles())
            files << QString::fromStdString(file.name);
        files.sort();
    }
    EXPECT_EQ(filesUnder(installed()), files);
    EXPECT_EQ(QString::fromUtf8(readFile(launcher())),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=R4720 Manager\n"
              "Comment=TelkLink\n"
              "Exec=\"" +
                  installed() +
                  "/kv4720\"\n"
                  "Path=" +
                  installed() + "\n");
    EXPECT_EQ(filesUnder(launchers()), QStringList({"R4720 Manager.desktop"}));
    EXPECT_TRUE(dialogs.shown().empty());

    EXPECT_TRUE(programEndsAfter([&] { click(form.Bfinish); }));
}

// Driver packages that end at once, are missing, or start a driver installer whose name
// differs in letter case: none holds the installation up, and none shows a message.
struct DriverRun {
    const char* name;
    const char* mode;
    bool present;
};

class DriverPackageRuns : public InstallerTest, public testing::WithParamInterface<DriverRun> {};

TEST_P(DriverPackageRuns, InstallationGoesOn) {
    qputenv("FAKE_DRIVER_MODE", GetParam().mode);
    if (!GetParam().present) {
        ASSERT_TRUE(QFile::remove(dist_ + "/Driver/kv4720-udev-rule"));
    }
    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToSummary();
    ASSERT_TRUE(installAndWait());
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(QFileInfo::exists(installed() + "/kv4720"));
    EXPECT_TRUE(QFileInfo::exists(launcher()));
    EXPECT_EQ(QFileInfo::exists(driverLog()), GetParam().present);
    if (std::strcmp(GetParam().mode, "lower") == 0) {
        EXPECT_TRUE(runs(driverChild())) << "a \"dpinst...\" process is not waited for";
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Packages, DriverPackageRuns,
                         testing::Values(DriverRun{"EndsAtOnce", "plain", true},
                                         DriverRun{"Missing", "plain", false},
                                         DriverRun{"LowerCaseInstaller", "lower", true}),
                         [](const testing::TestParamInfo<DriverRun>& info) {
                             return std::string(info.param.name);
                         });

// A driver package that fails leaves the R4720 without its USB rule: a warning says so, gives
// the package's reason (the first line of its standard error) and what to run, before the copy;
// the installation then goes on.
// The driver package's one warning: a warning box over the wizard.
void expectWarningOver(const kv::DialogRecord& box, const TForm1& form) {
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.icon, kv::MsgIcon::Warning);
    EXPECT_EQ(box.owner, &form);
}

// How the warning tells the user who runs these tests to install the rule.
QString installAdvice(const QString& package, bool reasonGiven) {
    if (geteuid() != 0)
        return "To install it, run as root:\n    sudo '" + package + "'";
    return (reasonGiven ? QStringLiteral("To install it once that is mended, run:\n    '")
                        : QStringLiteral("To install it, run:\n    '")) +
           package + "'";
}

struct FailedPackage {
    const char* name;
    const char* mode;
    const char* ending;
    const char* reason;  // as shown, "" for none
    // The installer's children are reaped by the system as they end (SIGCHLD ignored), so their
    // end cannot be waited for.
    bool childrenIgnored = false;
};

void PrintTo(const FailedPackage& package, std::ostream* out) {
    *out << package.name;
}

class FailingDriverPackage : public InstallerTest,
                             public testing::WithParamInterface<FailedPackage> {};

TEST_P(FailingDriverPackage, WarnsThatTheRuleIsMissingAndGoesOn) {
    qputenv("FAKE_DRIVER_MODE", GetParam().mode);
    struct Children {
        void (*previous)(int);
        ~Children() { std::signal(SIGCHLD, previous); }
    } children{std::signal(SIGCHLD, GetParam().childrenIgnored ? SIG_IGN : SIG_DFL)};
    ScriptedDialogs dialogs;
    bool copiedBeforeTheWarning = true;
    DialogAnswer ok = DialogAnswer::ok();
    ok.whileShown = [&] { copiedBeforeTheWarning = QFileInfo::exists(installed()); };
    dialogs.answer(ok);
    TForm1& form = start();
    walkToSummary();
    ASSERT_TRUE(installAndWait());

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const kv::DialogRecord& box = dialogs.shown()[0];
    expectWarningOver(box, form);
    const QString reason = QString::fromUtf8(GetParam().reason);
    EXPECT_EQ(box.text, "The USB rule for the R4720 was not installed: the driver package " +
                            QString::fromUtf8(GetParam().ending) + ".\n\n" +
                            (reason.isEmpty() ? QString() : reason + "\n\n") +
                            installAdvice(dist_ + "/Driver/kv4720-udev-rule", !reason.isEmpty()) +
                            "\nthen plug the R4720 in again.");
    EXPECT_FALSE(copiedBeforeTheWarning);
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(QFileInfo::exists(installed() + "/kv4720"));
    EXPECT_TRUE(QFileInfo::exists(launcher()));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, FailingDriverPackage,
    testing::Values(FailedPackage{"ExitCode", "fail", "ended with code 3",
                                  "kv4720-udev-rule: the reason it failed"},
                    FailedPackage{"Killed", "killed", "was ended by signal 9", ""},
                    FailedPackage{"EndNotWaitedFor", "plain",
                                  "could not be waited for: No child processes", "", true}),
    [](const testing::TestParamInfo<FailedPackage>& info) { return std::string(info.param.name); });

// The real driver package, its rules folder missing: the warning gives its reason, and the sudo
// advice only to a user who is not root (who gets the package's own reason for that).
TEST_F(InstallerTest, TheRealDriverPackageSaysWhyItFailed) {
    const QString package = dist_ + "/Driver/kv4720-udev-rule";
    ASSERT_TRUE(QFile::remove(package));
    ASSERT_TRUE(QFile::copy(QStringLiteral(UDEV_RULE_PACKAGE), package));
    const QString rules = folder_.filePath("no-rules.d");
    qputenv("KV4720_UDEV_RULES_DIR", QFile::encodeName(rules));
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok());
    TForm1& form = start();
    walkToSummary();
    ASSERT_TRUE(installAndWait());

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const kv::DialogRecord& box = dialogs.shown()[0];
    expectWarningOver(box, form);
    const QString reason =
        geteuid() == 0
            ? "kv4720-udev-rule: cannot write " + rules +
                  "/60-kv4720.rules: " + QString::fromLocal8Bit(std::strerror(ENOENT))
            : "kv4720-udev-rule: installing the udev rule for the USB chip of the R4720 needs "
              "root.";
    EXPECT_EQ(box.text,
              "The USB rule for the R4720 was not installed: the driver package ended with code "
              "1.\n\n" +
                  reason + "\n\n" + installAdvice(package, true) +
                  "\nthen plug the R4720 in again.");
    EXPECT_EQ(box.text.contains("sudo"), geteuid() != 0);
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
}

// Whoever runs the installer: sudo is advised only to a user who is not root, the package's
// reason is given to both, and a package that gave none is not said to have given one.
TEST(DriverPackageFailureText, SudoOnlyForAUserWhoIsNotRoot) {
    const int code1 = 1 << 8;  // the wait status of an exit with code 1
    const QString reason =
        "kv4720-udev-rule: cannot write /r/60-kv4720.rules: Read-only file system";
    struct Case {
        const char* name;
        QString reason;
        bool asRoot;
        const char* advice;
    };
    const Case cases[] = {
        {"user, reason", reason, false, "To install it, run as root:\n    sudo '"},
        {"user, no reason", "", false, "To install it, run as root:\n    sudo '"},
        {"root, reason", reason, true, "To install it once that is mended, run:\n    '"},
        {"root, no reason", "", true, "To install it, run:\n    '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = driverPackageFailureText(code1, c.reason, c.asRoot);
        EXPECT_TRUE(
            text.startsWith("The USB rule for the R4720 was not installed: the driver "
                            "package ended with code 1.\n\n" +
                            (c.reason.isEmpty() ? QString() : c.reason + "\n\n") + c.advice))
            << text.toStdString();
        EXPECT_EQ(text.contains("sudo"), !c.asRoot);
    }
}

// A package that wrote the rule but could not have udev reload it: running it again would not
// help, so the warning gives the commands that load the rule, or the replug.
TEST_F(InstallerTest, RuleWrittenButNotReloadedSaysHowToLoadIt) {
    qputenv("FAKE_DRIVER_MODE", "unloaded");
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok());
    TForm1& form = start();
    walkToSummary();
    ASSERT_TRUE(installAndWait());

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const kv::DialogRecord& box = dialogs.shown()[0];
    expectWarningOver(box, form);
    EXPECT_EQ(box.text,
              "The USB rule for the R4720 was installed, but udev did not reload its rules.\n\n"
              "To use the R4720 now, run as root:\n"
              "    udevadm control --reload-rules && udevadm trigger\n"
              "or unplug the R4720 and plug it in again.");
    EXPECT_FALSE(box.text.contains("not installed"));
    EXPECT_FALSE(box.text.contains("kv4720-udev-rule")) << "running the package again fails alike";
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(QFileInfo::exists(installed() + "/kv4720"));
}

TEST_F(InstallerTest, UncheckedDriversAreNotStarted) {
    TForm1& form = start();
    PaintedTexts painted(form.STfinish);
    walkToSummary(false, true, true);
    ASSERT_TRUE(installAndWait());
    EXPECT_FALSE(QFileInfo::exists(driverLog()));
    EXPECT_FALSE(painted.texts.contains("Driver Preinstallation"));
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(QFileInfo::exists(launcher()));
}

// Installed by root: the program stays root's alone, the manager's own files are the device
// group's, with what the manager writes at its first start, and a settings file that was there
// keeps what it holds.
TEST_F(InstallerTest, InstalledByRootTheManagersFilesAreTheDeviceGroups) {
    if (geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const std::optional<gid_t> group = deviceGroup();
    if (!group)
        GTEST_SKIP() << "the system has no plugdev group";
    ASSERT_TRUE(QDir().mkpath(installed()));
    writeFile(installed() + "/KV4720.ini", "help = english\r\n");
    TForm1& form = start();
    walkToSummary(false, true, false);
    ASSERT_TRUE(installAndWait());
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");

    auto owner = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return QStringLiteral("%1:%2 %3")
            .arg(st.st_uid)
            .arg(st.st_gid)
            .arg(st.st_mode & 07777, 0, 8);
    };
    for (const QString& name : {QString(), QStringLiteral("/kv4720"), QStringLiteral("/Language"),
                                QStringLiteral("/help")})
        EXPECT_EQ(owner(installed() + name), "0:0 755") << name.toStdString();
    EXPECT_EQ(owner(installed() + "/Language/Lingue.txt"), "0:0 644");
    const QString shared = QStringLiteral("0:%1 664").arg(*group);
    for (const ManagerFile& file : managerFiles()) {
        const QString path = installed() + "/" + QString::fromStdString(file.name);
        EXPECT_EQ(owner(path), shared) << file.name;
        if (file.name != "KV4720.ini") {
            EXPECT_EQ(readFile(path), file.defaults) << file.name;
        }
    }
    EXPECT_EQ(readFile(installed() + "/KV4720.ini"), "help = english\r\n");
}

// An entry of another user's that comes into the folder after the wizard looked at it stops the
// copy, which says so; the program ends without a launcher, and the folder is left as that user
// made it. Here the installation root is open to anyone, as /tmp is: "nobody" makes the folder
// after the folder page, plants a file in it and puts the settings file's name on a link to
// /etc/shadow.
TEST_F(InstallerTest, InstalledByRootAFolderMadeAfterTheFolderPageIsLeftAsItWas) {
    if (geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToSummary(false, true, true);
    ASSERT_EQ(form.currentPage(), form.Pgo);
    ASSERT_EQ(::chmod(QFile::encodeName(folder_.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root()).constData(), 01777), 0);
    const QByteArray folder = QFile::encodeName(installed());
    const QByteArray notes = QFile::encodeName(installed() + "/notes.txt");
    const QByteArray settings = QFile::encodeName(installed() + "/KV4720.ini");
    ASSERT_TRUE(asNobody([&] {
        ::umask(002);
        return ::mkdir(folder.constData(), 0775) == 0 &&
               writeNew(notes.constData(), "the user's own") &&
               ::symlink("/etc/shadow", settings.constData()) == 0;
    }));
    const FileState folderBefore = fileState(folder);
    const FileState notesBefore = fileState(notes);
    const FileState shadowBefore = fileState("/etc/shadow");

    EXPECT_TRUE(programEndsAfter([&] { click(form.BtnGoFw); }));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Error copying files");
    // Without the device group the settings file is not the installation's either.
    const QString first = deviceGroup() ? "notes.txt" : "KV4720.ini";
    EXPECT_EQ(dialogs.shown()[0].text,
              "Cannot install into \"" + installed() + "\": \"" + installed() + "/" + first +
                  "\" is not part of the KV4720 Manager, and an installation as root does not "
                  "take it over.");
    EXPECT_EQ(dialogs.shown()[1].text, QString::number(EEXIST));
    EXPECT_EQ(filesUnder(installed()), QStringList({"KV4720.ini", "notes.txt"}))
        << "nothing copied";
    // Given back its owner and mode; what it holds was not written.
    EXPECT_EQ(fileState(folder).owner, QString("65534:65534 40775"));
    EXPECT_EQ(fileState(folder).written, folderBefore.written);
    EXPECT_EQ(fileState(notes), notesBefore);
    EXPECT_EQ(readFile(installed() + "/notes.txt"), "the user's own");
    EXPECT_EQ(fileState(settings).owner, QString("65534:65534 120777"));
    EXPECT_EQ(QFile::symLinkTarget(installed() + "/KV4720.ini"), "/etc/shadow");
    EXPECT_EQ(fileState("/etc/shadow"), shadowBefore);
    EXPECT_FALSE(QFileInfo::exists(launchers()));
}

TEST_F(InstallerTest, UncheckedSoftwareCopiesNothingAndMakesNoLauncher) {
    TForm1& form = start();
    // The shortcut box is left checked: without the software it is not looked at.
    walkToSummary(true, false, true);
    ASSERT_TRUE(installAndWait());
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(filesUnder(root()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(launchers()));
}

TEST_F(InstallerTest, UncheckedShortcutCopiesOverTheOldFilesWithoutALauncher) {
    ASSERT_TRUE(QDir().mkpath(installed() + "/Language"));
    writeFile(installed() + "/kv4720", "old manager");
    writeFile(installed() + "/Language/Lingue.txt", "old list");
    // As root, the manager's file is the installation's only where the device group shares it.
    const bool kept = geteuid() != 0 || deviceGroup();
    if (kept)
        writeFile(installed() + "/KV4720.ini", "Lingua = english\r\n");
    TForm1& form = start();
    walkToSummary(true, true, false);
    ASSERT_TRUE(installAndWait());
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_EQ(readFile(installed() + "/kv4720"), readFile(dist_ + "/Telk/kv4720"));
    EXPECT_EQ(readFile(installed() + "/Language/Lingue.txt"), "italiano\r\nenglish\r\n");
    if (kept) {
        EXPECT_EQ(readFile(installed() + "/KV4720.ini"), "Lingua = english\r\n");
    }
    EXPECT_FALSE(QFileInfo::exists(launchers()));
}

// A copy that fails shows what failed and its value, and ends the program before any launcher
// is made.
TEST_F(InstallerTest, CopyThatCannotStartEndsTheProgramWithoutALauncher) {
    // The chosen root is a file: no folder can be made in it.
    const QString file = folder_.filePath("not-a-folder");
    writeFile(file, "a file");
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok(file));
    TForm1& form = start();
    walkToFolderPage();
    click(form.BPath);
    click(form.BtnPathFw);
    EXPECT_TRUE(programEndsAfter([&] { click(form.BtnGoFw); }));
    EXPECT_FALSE(form.isVisible());
    // The folder browser, then the two boxes.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].caption, "Error copying files");
    EXPECT_EQ(dialogs.shown()[1].text, "Cannot copy \"" + file + "/KV4720_1_0\": " +
                                           QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    EXPECT_EQ(dialogs.shown()[2].caption, "Error");
    EXPECT_EQ(dialogs.shown()[2].text, QString::number(ENOTDIR));
    EXPECT_EQ(dialogs.shown()[2].owner, &form);
    EXPECT_EQ(form.STfinish->text(), "Copying application files");
    EXPECT_FALSE(form.Bfinish->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(launchers()));
}

TEST_F(InstallerTest, CopyThatFailsPartWayEndsTheProgramWithoutALauncher) {
    const rlim_t cap = kv::test::limitBelowALargeHelpFile(dist_);
    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToSummary();
    {
        FileSizeLimit limit(cap);
        EXPECT_TRUE(programEndsAfter([&] { click(form.BtnGoFw); }));
    }
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, "Cannot copy \"" + dist_ + "/Telk/help/kv4720_eng.chm\": " +
                                           QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(dialogs.shown()[1].text, QString::number(EFBIG));
    EXPECT_FALSE(QFileInfo::exists(installed() + "/help/kv4720_eng.chm"));
    for (const QString& name : filesUnder(installed()))
        EXPECT_FALSE(name.contains(".kv4720-copy.")) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(launchers()));
}

TEST_F(InstallerTest, UnreadableProcessListIsReportedAndTheInstallationGoesOn) {
    ScriptedDialogs dialogs;
    TForm1& form = start();
    ThreadLancio->setProcessFolder(folder_.filePath("no-proc").toStdString());
    walkToSummary();
    ASSERT_TRUE(installAndWait());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Error");
    EXPECT_EQ(dialogs.shown()[0].owner, &form);
    EXPECT_EQ(dialogs.shown()[0].text,
              "The list of running programs cannot be read: the installer does not wait for the "
              "driver installation.");
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(QFileInfo::exists(launcher()));
}

TEST_F(InstallerTest, ClosingDuringTheDriverStepEndsAtOnceAndCopiesNothing) {
    qputenv("FAKE_DRIVER_MODE", "hang");
    TForm1& form = start();
    walkToSummary();
    click(form.BtnGoFw);
    ASSERT_TRUE(pumpUntil([&] { return !driverRecord("pid").isEmpty(); }));
    const pid_t driver = pid_t(driverRecord("pid").toInt());
    form.close();
    // What the program does at its end: the form goes, and with it the installation thread.
    form_.reset();
    EXPECT_TRUE(runs(driver)) << "the driver package goes on by itself";
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(installed()));
    EXPECT_FALSE(QFileInfo::exists(launchers()));
}

}  // namespace
