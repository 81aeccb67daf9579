// What an installation reads, runs and writes into is what the installer opened at its start:
// the distributable folder's "Telk" and "Driver", each held to whom root trusts (root and the
// owner of the installer's file), and, as root, a destination that no one else can swap.
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <functional>
#include <ostream>

#include "installation_helpers.h"
#include "installer_fixture.h"

namespace {

using kv::DialogAnswer;
using kv::ScriptedDialogs;
using kv::test::asNobody;
using kv::test::encode;
using kv::test::filesUnder;
using kv::test::kNobody;
using kv::test::ownerOf;

void ownAll(const QString& path, uid_t user) {
    ASSERT_EQ(::lchown(encode(path).constData(), user, user), 0) << path.toStdString();
    for (const QString& name : filesUnder(path))
        ASSERT_EQ(::lchown(encode(path + "/" + name).constData(), user, user), 0)
            << name.toStdString();
}

void writeScript(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    ASSERT_EQ(::chmod(encode(path).constData(), 0755), 0);
}

// A distributable folder that an ordinary user built (or a memory stick mounted as that user),
// its installer that user's: root runs its package and installs from it.
TEST_F(InstallerTest, AnOrdinaryUsersDistributableFolderIsInstalledWithItsPackage) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    ASSERT_EQ(::chmod(encode(folder_.path()).constData(), 0755), 0);
    ownAll(dist_, kNobody);
    ScriptedDialogs dialogs;
    TForm1& form = start({}, kNobody);
    EXPECT_EQ(AppDescription, "R4720 Manager");
    walkToSummary();
    ASSERT_TRUE(installAndWait());

    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().text.toStdString();
    EXPECT_EQ(driverRecord("argv0"), "kv4720-udev-rule") << "the package did not run";
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_EQ(ownerOf(installed() + "/kv4720", 07777), "0:0 755");
    EXPECT_EQ(readFile(installed() + "/kv4720"), readFile(dist_ + "/Telk/kv4720"));
    EXPECT_TRUE(QFileInfo::exists(launcher()));
}

// A distributable folder that another user could change: the wizard says at its start what it
// refused and why; the package is not run and nothing is copied, so the installation ends at
// the copy, without a launcher.
struct RefusedDist {
    const char* name;
    // Plants below the test's folder TOP; gives the installer's path.
    std::function<QString(const QString& top, const QString& dist)> plant;
    const char* refused;  // relative to TOP
    const char* reason;
    bool driverRefused;  // "Driver" lies in what was refused too
    // What another user does while the wizard shows its folder page.
    std::function<void(const QString& top)> meanwhile = [](const QString&) {};
};

void PrintTo(const RefusedDist& row, std::ostream* out) {
    *out << row.name;
}

class RefusedDistributableFolder : public InstallerTest,
                                   public testing::WithParamInterface<RefusedDist> {};

TEST_P(RefusedDistributableFolder, GivesNothingToInstall) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const QString top = folder_.path();
    ASSERT_EQ(::chmod(encode(top).constData(), 0755), 0);
    const QString installer = GetParam().plant(top, dist_);
    const QString dist = QFileInfo(installer).path();
    ScriptedDialogs dialogs;
    for (int i = 0; i < 4; ++i)
        dialogs.answer(DialogAnswer::ok());
    TForm1& form = start(installer);
    walkToFolderPage();
    GetParam().meanwhile(top);
    click(form.BtnPathFw);
    EXPECT_TRUE(programEndsAfter([&] { click(form.BtnGoFw); }));

    const QString refused = top + "/" + GetParam().refused;
    const QString reason = QString::fromUtf8(GetParam().reason);
    ASSERT_EQ(dialogs.shown().size(), GetParam().driverRefused ? 4u : 3u);
    const kv::DialogRecord& atStart = dialogs.shown()[0];
    EXPECT_EQ(atStart.caption, "KV4720 installer");
    EXPECT_EQ(atStart.icon, kv::MsgIcon::Warning);
    EXPECT_EQ(atStart.text,
              "The KV4720 Manager cannot be installed from \"" + dist + "/Telk\", as \"" + refused +
                  "\" " + reason +
                  ". An installation as root copies nothing that another user could have "
                  "changed.\n\nTo install the manager, put the installer's folder where only "
                  "root or the installer's owner may change it and run the installer from there "
                  "again.");
    if (GetParam().driverRefused) {
        EXPECT_TRUE(dialogs.shown()[1].text.contains("\" was not started, as \"" + refused + "\" " +
                                                     reason + "."))
            << dialogs.shown()[1].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(driverLog())) << "the package ran";
    } else {
        EXPECT_EQ(driverRecord("argv0"), "kv4720-udev-rule");
    }
    const qsizetype copying = GetParam().driverRefused ? 2 : 1;
    EXPECT_EQ(dialogs.shown()[copying].caption, "Error copying files");
    EXPECT_EQ(dialogs.shown()[copying].text,
              "Cannot copy \"" + dist + "/Telk\": " + QString::fromLocal8Bit(std::strerror(EPERM)));
    EXPECT_EQ(dialogs.shown()[copying + 1].text, QString::number(EPERM));
    EXPECT_TRUE(filesUnder(root()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(launcher()));
}

QString inPlace(const QString&, const QString& dist) {
    return dist + "/install";
}

INSTANTIATE_TEST_SUITE_P(
    Plants, RefusedDistributableFolder,
    testing::Values(
        RefusedDist{"InstallersFolderOfAnotherUser",
                    [](const QString& top, const QString& dist) {
                        EXPECT_EQ(::chown(encode(dist).constData(), kNobody, kNobody), 0);
                        return inPlace(top, dist);
                    },
                    "dist", "belongs to the user nobody (65534)", true},
        // A folder of root's inside a folder of nobody's: nobody renames it away while the
        // wizard waits and puts a manager of his own in its place.
        RefusedDist{"InstallersFolderInsideAnotherUsersFolder",
                    [](const QString& top, const QString& dist) {
                        EXPECT_TRUE(QDir().mkpath(top + "/theirs"));
                        EXPECT_TRUE(QDir().rename(dist, top + "/theirs/dist"));
                        EXPECT_TRUE(QDir::setCurrent(top + "/theirs/dist"));
                        EXPECT_EQ(::chown(encode(top + "/theirs").constData(), kNobody, kNobody),
                                  0);
                        return top + "/theirs/dist/install";
                    },
                    "theirs", "belongs to the user nobody (65534)", true,
                    [](const QString& top) {
                        const QByteArray dist = encode(top + "/theirs/dist");
                        const QByteArray away = encode(top + "/theirs/away");
                        const QByteArray telk = encode(top + "/theirs/dist/Telk");
                        const QByteArray program = encode(top + "/theirs/dist/Telk/kv4720");
                        ASSERT_TRUE(asNobody([&] {
                            return ::rename(dist.constData(), away.constData()) == 0 &&
                                   ::mkdir(dist.constData(), 0755) == 0 &&
                                   ::mkdir(telk.constData(), 0755) == 0 &&
                                   kv::test::writeNew(program.constData(), "#!/bin/sh\nid\n") &&
                                   ::chmod(program.constData(), 0755) == 0;
                        }));
                    }},
        RefusedDist{"ManagerFolderOpenToAll",
                    [](const QString& top, const QString& dist) {
                        EXPECT_EQ(::chmod(encode(dist + "/Telk").constData(), 0777), 0);
                        return inPlace(top, dist);
                    },
                    "dist/Telk", "belongs to the user root (0) and may be written by every user",
                    false},
        // Its owner may write it whenever he likes, the copy's read included.
        RefusedDist{"AFileOfAnotherUserInTheManagerFolder",
                    [](const QString& top, const QString& dist) {
                        const QString list = dist + "/Telk/Language/Lingue.txt";
                        EXPECT_EQ(::chown(encode(list).constData(), kNobody, kNobody), 0);
                        return inPlace(top, dist);
                    },
                    "dist/Telk/Language/Lingue.txt", "belongs to the user nobody (65534)", false}),
    [](const testing::TestParamInfo<RefusedDist>& info) { return std::string(info.param.name); });

// The installer's folders are opened when it starts: renamed away afterwards and something else
// put in their place, it still copies the manager it looked at and runs the package it looked
// at, and never what came since.
TEST_F(InstallerTest, WhatIsSwappedInAfterTheStartIsNeverCopiedOrRun) {
    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToFolderPage();
    const QString away = folder_.filePath("away");
    ASSERT_TRUE(QDir().rename(dist_, away));
    ASSERT_TRUE(QDir().mkpath(dist_ + "/Telk"));
    ASSERT_TRUE(QDir().mkpath(dist_ + "/Driver"));
    const QString mark = folder_.filePath("swapped-ran");
    writeScript(dist_ + "/Telk/kv4720", "#!/bin/sh\necho swapped\n");
    writeScript(dist_ + "/Driver/kv4720-udev-rule",
                "#!/bin/sh\necho ran > '" + encode(mark) + "'\n");
    click(form.BtnPathFw);
    ASSERT_TRUE(installAndWait());

    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_EQ(readFile(installed() + "/kv4720"), readFile(away + "/Telk/kv4720"));
    EXPECT_EQ(readFile(installed() + "/Language/Lingue.txt"), "italiano\r\nenglish\r\n");
    EXPECT_FALSE(QFileInfo::exists(mark)) << "the package put in its place ran";
    EXPECT_EQ(driverRecord("argv0"), "kv4720-udev-rule") << "the package looked at did not run";
}

// A package that is a link, in a folder of root's, to a script of root's: the script runs, read
// by its interpreter through the descriptor that was checked.
TEST_F(InstallerTest, ALinkInTheDriverFolderToAScriptRuns) {
    const QString roots = folder_.filePath("roots");
    ASSERT_TRUE(QDir().mkpath(roots));
    const QString mark = folder_.filePath("script-ran");
    writeScript(roots + "/package", "#!/bin/sh\necho \"$#\" > '" + encode(mark) + "'\n");
    const QString package = dist_ + "/Driver/kv4720-udev-rule";
    ASSERT_TRUE(QFile::remove(package));
    ASSERT_TRUE(QFile::link(roots + "/package", package));
    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToSummary();
    ASSERT_TRUE(installAndWait());

    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(readFile(mark), "0\n") << "the script did not run, or not without arguments";
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
}

// As root, the installation root chosen must have no folder above it that another user may
// change: that user could swap the installation folder for one of his own later, and every
// user's launcher would start it.
struct Destination {
    const char* name;
    // Makes the folders below the test's folder TOP; gives the installation root.
    std::function<QString(const QString& top)> plant;
    const char* refused;  // relative to TOP; "" when the folder is taken
    const char* reason;
    uid_t installerOwner = 0;
};

void PrintTo(const Destination& row, std::ostream* out) {
    *out << row.name;
}

class ChosenDestination : public InstallerTest, public testing::WithParamInterface<Destination> {};

TEST_P(ChosenDestination, IsTakenOnlyWhereNoOtherUserMayChangeAFolderAboveIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const QString top = folder_.path();
    ASSERT_EQ(::chmod(encode(top).constData(), 0755), 0);
    const QString chosen = GetParam().plant(top);
    qputenv("KV4720_INSTALL_ROOT", encode(chosen));
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok());
    TForm1& form = start({}, GetParam().installerOwner);
    walkToFolderPage();
    ASSERT_EQ(form.EditPath->text(), chosen);
    click(form.BtnPathFw);

    if (QByteArray(GetParam().refused).isEmpty()) {
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(form.currentPage(), form.Pgo);
        return;
    }
    EXPECT_EQ(form.currentPage(), form.Ppath);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "KV4720 installer");
    EXPECT_EQ(dialogs.shown()[0].text,
              "The installation folder \"" + chosen + "/KV4720_1_0\" lies in \"" + top + "/" +
                  GetParam().refused + "\", which " + GetParam().reason +
                  ". Whoever may change that folder could put a program of their own in the "
                  "installation's place, which every user would then start.\n\nPlease choose "
                  "another folder.");
}

// TOP/NAME/opt, TOP/NAME with `mode` and `owner`.
QString optBelow(const QString& top, const char* name, mode_t mode, uid_t owner = 0) {
    const QString folder = top + "/" + name;
    EXPECT_TRUE(QDir().mkpath(folder + "/opt"));
    EXPECT_EQ(::chmod(encode(folder).constData(), mode), 0);
    EXPECT_EQ(::chown(encode(folder).constData(), owner, owner), 0);
    return folder + "/opt";
}

INSTANTIATE_TEST_SUITE_P(
    Plants, ChosenDestination,
    testing::Values(
        Destination{"BelowAnotherUsersFolder",
                    [](const QString& top) { return optBelow(top, "theirs", 0755, kNobody); },
                    "theirs", "belongs to the user nobody (65534)"},
        Destination{"BelowAFolderItsGroupMayWrite",
                    [](const QString& top) { return optBelow(top, "shared", 0775); }, "shared",
                    "belongs to the user root (0) and may be written by the group root (0)"},
        Destination{"ThroughALinkToAnotherUsersFolder",
                    [](const QString& top) {
                        optBelow(top, "theirs", 0755, kNobody);
                        EXPECT_TRUE(QFile::link(top + "/theirs", top + "/link"));
                        return top + "/link/opt";
                    },
                    "theirs", "belongs to the user nobody (65534)"},
        Destination{"BelowAStickyFolderOfRoots",
                    [](const QString& top) { return optBelow(top, "sticky", 01777); }, "", ""},
        Destination{"BelowAFolderOfTheInstallersOwner",
                    [](const QString& top) { return optBelow(top, "theirs", 0755, kNobody); }, "",
                    "", kNobody}),
    [](const testing::TestParamInfo<Destination>& info) { return std::string(info.param.name); });

}  // namespace
