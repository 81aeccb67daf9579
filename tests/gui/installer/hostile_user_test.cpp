// An installation that another local user tries to turn: a driver package planted in the
// current folder or beside the installer, links planted in the launcher folder, a program that
// only carries the driver installer's name, and a standard error that nobody reads. Most plants
// need root, who installs for everyone: an ordinary user's plants can only harm themselves.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>

#include "installation_helpers.h"
#include "installer_fixture.h"

namespace {

using kv::DialogAnswer;
using kv::ScriptedDialogs;
using kv::test::asNobody;
using kv::test::encode;
using kv::test::FileSizeLimit;
using kv::test::filesUnder;
using kv::test::kNobody;
using kv::test::ownerOf;
using kv::test::pumpUntil;

void ownAll(const QString& path, uid_t user) {
    ASSERT_EQ(::lchown(encode(path).constData(), user, user), 0) << path.toStdString();
    if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
        return;
    for (const QString& name : filesUnder(path))
        ASSERT_EQ(::lchown(encode(path + "/" + name).constData(), user, user), 0)
            << name.toStdString();
}

// The installer started by its absolute path from a folder that holds a package of its own: the
// package beside the installer runs, never that one. As root the folder is an ordinary user's,
// open to all, as a folder in /tmp would be.
TEST_F(InstallerTest, APackageInTheCurrentFolderIsNeverRun) {
    const QString planted = folder_.filePath("planted");
    const QString mark = planted + "/mark";
    ASSERT_TRUE(QDir().mkpath(planted + "/Driver"));
    writeFile(planted + "/Driver/kv4720-udev-rule", "#!/bin/sh\nid > '" + encode(mark) + "'\n");
    ASSERT_EQ(::chmod(encode(planted + "/Driver/kv4720-udev-rule").constData(), 0755), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(encode(folder_.path()).constData(), 0755), 0);
        ownAll(planted, kNobody);
        ASSERT_EQ(::chmod(encode(planted).constData(), 01777), 0);
    }
    ASSERT_TRUE(QDir::setCurrent(planted));
    ScriptedDialogs dialogs;
    TForm1& form = start(dist_ + "/install");
    walkToSummary();
    ASSERT_TRUE(installAndWait());

    EXPECT_FALSE(QFileInfo::exists(mark)) << "the planted package ran";
    EXPECT_EQ(driverRecord("argv0"), "kv4720-udev-rule");
    EXPECT_EQ(driverRecord("cwd"), planted) << "the installer's own package runs in its folder";
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(dialogs.shown().empty());
}

// The installer's own package, where another user could have changed it: root does not run it,
// says which entry it refused and why, and installs all the same.
struct RefusedPackage {
    const char* name;
    std::function<void(const QString& dist)> plant;
    const char* refused;  // below the distributable folder, "" for the folder itself
    const char* reason;
    uid_t installerOwner = 0;
};

void PrintTo(const RefusedPackage& row, std::ostream* out) {
    *out << row.name;
}

class RefusedDriverPackage : public InstallerTest,
                             public testing::WithParamInterface<RefusedPackage> {};

TEST_P(RefusedDriverPackage, IsNotRunByRoot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    GetParam().plant(dist_);
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok());
    TForm1& form = start({}, GetParam().installerOwner);
    walkToSummary();
    ASSERT_TRUE(installAndWait());

    EXPECT_FALSE(QFileInfo::exists(driverLog())) << "the package ran";
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const kv::DialogRecord& box = dialogs.shown()[0];
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.icon, kv::MsgIcon::Warning);
    EXPECT_EQ(box.owner, &form);
    const QString refused = dist_ + QString::fromUtf8(GetParam().refused);
    EXPECT_EQ(box.text,
              "The USB rule for the R4720 was not installed: the driver package \"" + dist_ +
                  "/Driver/kv4720-udev-rule\" was not started, as \"" + refused + "\" " +
                  QString::fromUtf8(GetParam().reason) +
                  ". An installation as root runs no program that another user could have "
                  "changed.\n\nTo install the rule, put the installer's folder where only root or "
                  "the installer's owner may change it and run the installer from there again; "
                  "then plug the R4720 in again.");
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(QFileInfo::exists(installed() + "/kv4720"));
    EXPECT_TRUE(QFileInfo::exists(launcher()));
}

INSTANTIATE_TEST_SUITE_P(
    Plants, RefusedDriverPackage,
    testing::Values(
        RefusedPackage{
            "AnotherUsersPackage",
            [](const QString& dist) { ownAll(dist + "/Driver/kv4720-udev-rule", kNobody); },
            "/Driver/kv4720-udev-rule", "belongs to the user nobody (65534)"},
        RefusedPackage{"DriverFolderOpenToAll",
                       [](const QString& dist) {
                           ASSERT_EQ(::chmod(encode(dist + "/Driver").constData(), 0777), 0);
                       },
                       "/Driver", "belongs to the user root (0) and may be written by every user"},
        // The owner of the driver folder makes the package a link to a program of root's: what
        // that user's folder holds is not believed, wherever it leads.
        RefusedPackage{"LinkInAnotherUsersDriverFolder",
                       [](const QString& dist) {
                           const QString roots = dist + "/../roots";
                           ASSERT_TRUE(QDir().mkpath(roots));
                           ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_DRIVER_PACKAGE),
                                                   roots + "/kv4720-udev-rule"));
                           const QString package = dist + "/Driver/kv4720-udev-rule";
                           ASSERT_TRUE(QFile::remove(package));
                           ASSERT_TRUE(QFile::link(roots + "/kv4720-udev-rule", package));
                           ownAll(dist + "/Driver", kNobody);
                       },
                       "/Driver", "belongs to the user nobody (65534)"},
        // Beside the owner of the installer's file, no one else is trusted.
        RefusedPackage{"AThirdUsersPackageInTheInstallersOwnFolder",
                       [](const QString& dist) {
                           ownAll(dist, kNobody);
                           const QByteArray package = encode(dist + "/Driver/kv4720-udev-rule");
                           ASSERT_EQ(::chown(package.constData(), 1, 1), 0);
                       },
                       "/Driver/kv4720-udev-rule", "belongs to the user daemon (1)", kNobody}),
    [](const testing::TestParamInfo<RefusedPackage>& info) {
        return std::string(info.param.name);
    });

// The launcher folder below a folder open to all (as /tmp is), where an ordinary user plants a
// link to a file of root's at the launcher's name, or puts a link in the launcher folder's place.
// The installation writes nothing through a link; what it refuses it does not say, as with any
// launcher that cannot be written, and the installation is complete all the same.
struct LauncherPlant {
    const char* name;
    // Plants in `apps` (the launcher folder, not made yet), pointing to `victim` (a file of
    // root's) or `elsewhere` (a folder of root's).
    std::function<bool(const QString& apps, const QString& victim, const QString& elsewhere)> plant;
    bool written;  // whether the launcher is then written, as a file of its own
};

void PrintTo(const LauncherPlant& row, std::ostream* out) {
    *out << row.name;
}

bool linkAtTheLaunchersName(const QString& apps, const QString& victim) {
    const QByteArray at = encode(apps + "/R4720 Manager.desktop");
    const QByteArray to = encode(victim);
    return asNobody([&] { return ::symlink(to.constData(), at.constData()) == 0; });
}

class PlantedLauncher : public InstallerTest, public testing::WithParamInterface<LauncherPlant> {};

TEST_P(PlantedLauncher, NothingIsWrittenThroughALink) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    ASSERT_EQ(::chmod(encode(folder_.path()).constData(), 0755), 0);
    const QString open = folder_.filePath("open");
    const QString apps = open + "/apps";
    const QString victim = folder_.filePath("victim");
    const QString elsewhere = folder_.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(encode(open).constData(), 01777), 0);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeFile(victim, "root's own\n");
    qputenv("KV4720_LAUNCHER_DIR", encode(apps));
    ASSERT_TRUE(GetParam().plant(apps, victim, elsewhere));
    const QString victimBefore = ownerOf(victim);
    const QString appsBefore = ownerOf(apps);

    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToSummary(false, true, true);
    ASSERT_TRUE(installAndWait());
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(dialogs.shown().empty());

    EXPECT_EQ(readFile(victim), "root's own\n");
    EXPECT_EQ(ownerOf(victim), victimBefore);
    EXPECT_TRUE(filesUnder(elsewhere).isEmpty());
    EXPECT_EQ(ownerOf(apps), appsBefore) << "the launcher folder is left as it was";
    const QString entry = apps + "/R4720 Manager.desktop";
    if (GetParam().written) {
        EXPECT_EQ(ownerOf(entry), "0:0 100644");
        EXPECT_TRUE(readFile(entry).startsWith("[Desktop Entry]\n"));
    } else {
        EXPECT_FALSE(readFile(entry).startsWith("[Desktop Entry]"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedLauncher,
    testing::Values(
        // Another user may put anything into it, at any time: refused.
        LauncherPlant{"LinkInAFolderOfAnotherUser",
                      [](const QString& apps, const QString& victim, const QString&) {
                          const QByteArray folder = encode(apps);
                          return asNobody([&] { return ::mkdir(folder.constData(), 0755) == 0; }) &&
                                 linkAtTheLaunchersName(apps, victim);
                      },
                      false},
        LauncherPlant{"LinkInAFolderOpenToAll",
                      [](const QString& apps, const QString& victim, const QString&) {
                          return ::mkdir(encode(apps).constData(), 0777) == 0 &&
                                 ::chmod(encode(apps).constData(), 0777) == 0 &&
                                 linkAtTheLaunchersName(apps, victim);
                      },
                      false},
        // Root's with the sticky bit: nobody else may replace what root puts there, and the link
        // itself is replaced by the launcher.
        LauncherPlant{"LinkInAStickyFolderOfRoots",
                      [](const QString& apps, const QString& victim, const QString&) {
                          return ::mkdir(encode(apps).constData(), 0755) == 0 &&
                                 ::chmod(encode(apps).constData(), 01777) == 0 &&
                                 linkAtTheLaunchersName(apps, victim);
                      },
                      true},
        LauncherPlant{"FolderIsALink",
                      [](const QString& apps, const QString&, const QString& elsewhere) {
                          const QByteArray at = encode(apps);
                          const QByteArray to = encode(elsewhere);
                          return asNobody(
                              [&] { return ::symlink(to.constData(), at.constData()) == 0; });
                      },
                      false}),
    [](const testing::TestParamInfo<LauncherPlant>& info) { return std::string(info.param.name); });

// An earlier installation of an ordinary user's, taken over by root's installation, whose copy
// then fails part-way (the disk fills up): its folders go back to that user as they were.
TEST_F(InstallerTest, TheFoldersTakenOverAreGivenBackWhenTheCopyFails) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const rlim_t cap = kv::test::limitBelowALargeHelpFile(dist_);
    ASSERT_TRUE(QDir().mkpath(installed() + "/Language"));
    ASSERT_TRUE(QDir().mkpath(installed() + "/help"));
    writeFile(installed() + "/kv4720", "old manager");
    writeFile(installed() + "/Language/Lingue.txt", "old list");
    ownAll(installed(), kNobody);
    const std::pair<const char*, mode_t> folders[] = {
        {"", 0777}, {"/Language", 0775}, {"/help", 0750}};
    QStringList before;
    for (const auto& [name, mode] : folders) {
        ASSERT_EQ(::chmod(encode(installed() + name).constData(), mode), 0);
        before << ownerOf(installed() + name);
    }
    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToSummary(false, true, true);
    {
        FileSizeLimit limit(cap);
        click(form.BtnGoFw);
        ASSERT_TRUE(pumpUntil([&] { return !form.isVisible(); }));
    }
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text, QString::number(EFBIG));
    QStringList after;
    for (const auto& [name, mode] : folders)
        after << ownerOf(installed() + name);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(QFileInfo::exists(launcher()));
}

// A program of an ordinary user's that only carries the driver installer's name does not hold a
// root installation up.
TEST_F(InstallerTest, AnotherUsersDriverInstallerNameIsNotWaitedFor) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t hold = ::fork();
    if (hold == 0) {
        ::close(ready[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(1);
        ::prctl(PR_SET_NAME, "DPInstHold", 0, 0, 0);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        ::alarm(120);  // never outlives the test by long
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    const bool named = hold > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    struct Reap {
        pid_t pid;
        ~Reap() {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } reap{hold};
    ASSERT_TRUE(named);

    TForm1& form = start();
    walkToSummary();
    ASSERT_TRUE(installAndWait());
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(runs(hold));
}

// The installer's standard error is a pipe that nobody reads, full already, and the package has
// much to say: the installation goes on, what does not fit is dropped, and the window closes.
TEST_F(InstallerTest, AStandardErrorThatNobodyReadsHoldsNothingUp) {
    qputenv("FAKE_DRIVER_MODE", "noisy");
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    const QByteArray block(4096, 'x');
    while (::write(ends[1], block.constData(), std::size_t(block.size())) > 0) {
    }
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, 0), 0);
    // Qt's own messages would wait on that pipe as well: they go to the test's output.
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
        });
    struct Restore {
        int saved;
        int ends[2];
        QtMessageHandler handler;
        ~Restore() {
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
            qInstallMessageHandler(handler);
            // A writer that waits on the pipe goes on, so that the test ends with its failure.
            char sink[65536];
            ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
            while (::read(ends[0], sink, sizeof sink) > 0) {
            }
            ::close(ends[0]);
            ::close(ends[1]);
        }
    } restore{::dup(STDERR_FILENO), {ends[0], ends[1]}, previousHandler};
    ASSERT_GE(::dup2(ends[1], STDERR_FILENO), 0);

    TForm1& form = start();
    walkToSummary();
    EXPECT_TRUE(installAndWait()) << "the driver step waits on its own output";
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_EQ(::fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0) << "the shared description was changed";
}

}  // namespace
