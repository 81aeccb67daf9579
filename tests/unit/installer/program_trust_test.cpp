// What root runs: a program that no other user can change, nor any folder above it. Planted
// owners, modes and links below a folder of root's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <ostream>

#include "installer/program_trust.h"

namespace {

constexpr uid_t kUser = 65534;  // an ordinary account ("nobody")

QByteArray encode(const QString& path) {
    return QFile::encodeName(path);
}

void owned(const QString& path, uid_t user) {
    ASSERT_EQ(::lchown(encode(path).constData(), user, user), 0) << path.toStdString();
}

void moded(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(encode(path).constData(), mode), 0) << path.toStdString();
}

// TOP/dist/Driver/package, root's, folders and program 0755; TOP/other, an ordinary user's folder
// with a program in it; TOP/elsewhere, a folder of root's with a program in it.
struct Layout {
    QString top;
    QString dist() const { return top + "/dist"; }
    QString driver() const { return top + "/dist/Driver"; }
    QString package() const { return top + "/dist/Driver/package"; }
    QString other() const { return top + "/other"; }
    QString elsewhere() const { return top + "/elsewhere"; }
};

struct Case {
    const char* name;
    std::function<void(const Layout&)> plant;
    // The entry refused (relative to TOP, "" when the program may run) and the start of why; or
    // where the program that runs lies (relative to TOP).
    const char* refused;
    const char* reason;
    const char* runs = "dist/Driver/package";
    uid_t owner = 0;  // whom root trusts besides itself
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

void link(const QString& target, const QString& at) {
    ASSERT_EQ(::symlink(encode(target).constData(), encode(at).constData()), 0) << at.toStdString();
}

class RootRuns : public testing::TestWithParam<Case> {};

TEST_P(RootRuns, OnlyWhatNoOtherUserCanChange) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "plants files of other users";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const Layout at{QDir(temp.path()).canonicalPath()};
    moded(at.top, 0755);
    ASSERT_TRUE(QDir().mkpath(at.driver()));
    ASSERT_TRUE(QDir().mkpath(at.other()));
    ASSERT_TRUE(QDir().mkpath(at.elsewhere()));
    for (const QString& program : {at.package(), at.other() + "/package",
                                   at.elsewhere() + "/package", at.dist() + "/real"}) {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        moded(program, 0755);
    }
    for (const QString& folder : {at.dist(), at.driver(), at.elsewhere()})
        moded(folder, 0755);
    owned(at.other(), kUser);
    owned(at.other() + "/package", kUser);
    GetParam().plant(at);

    const CheckedEntry trust =
        checkPath(encode(at.package()).toStdString(), EntryKind::File, {GetParam().owner});
    const QString refused = QString::fromUtf8(GetParam().refused);
    if (refused.isEmpty()) {
        ASSERT_TRUE(trust.trusted()) << trust.refused << ": " << trust.reason.toStdString();
        const QString runs = at.top + "/" + GetParam().runs;
        EXPECT_EQ(trust.path(), encode(runs).toStdString());
        // What is held open is the file that was checked.
        struct stat held {};
        struct stat there {};
        ASSERT_EQ(::fstat(trust.fd(), &held), 0);
        ASSERT_EQ(::lstat(encode(runs).constData(), &there), 0);
        EXPECT_EQ(held.st_ino, there.st_ino);
        return;
    }
    EXPECT_FALSE(trust.trusted());
    EXPECT_EQ(trust.fd(), -1);
    EXPECT_EQ(QString::fromStdString(trust.refused), at.top + "/" + refused);
    EXPECT_TRUE(trust.reason.startsWith(QString::fromUtf8(GetParam().reason)))
        << trust.reason.toStdString();
}

void noChange(const Layout&) {}

INSTANTIATE_TEST_SUITE_P(
    Plants, RootRuns,
    testing::Values(
        Case{"RootsAlone", noChange, "", ""},
        Case{"ProgramOfAnotherUser", [](const Layout& at) { owned(at.package(), kUser); },
             "dist/Driver/package", "belongs to the user "},
        Case{"ProgramItsGroupMayWrite", [](const Layout& at) { moded(at.package(), 0775); },
             "dist/Driver/package",
             "belongs to the user root (0) and may be written by the group "},
        Case{"ProgramEveryoneMayWrite", [](const Layout& at) { moded(at.package(), 0757); },
             "dist/Driver/package",
             "belongs to the user root (0) and may be written by every user"},
        Case{"FolderOfAnotherUser", [](const Layout& at) { owned(at.driver(), kUser); },
             "dist/Driver", "belongs to the user "},
        Case{"FolderOpenToAll", [](const Layout& at) { moded(at.driver(), 0777); }, "dist/Driver",
             "belongs to the user root (0) and may be written by every user"},
        Case{"FolderAboveOpenToItsGroup", [](const Layout& at) { moded(at.dist(), 0775); }, "dist",
             "belongs to the user root (0) and may be written by the group "},
        // Nobody but root may rename or remove what root put into it.
        Case{"StickyFolderOfRoots", [](const Layout& at) { moded(at.dist(), 01777); }, "", ""},
        Case{"StickyFolderOfAnotherUser",
             [](const Layout& at) {
                 moded(at.dist(), 01777);
                 owned(at.dist(), kUser);
             },
             "dist", "belongs to the user "},
        // A link is followed only out of a folder that passed; what it leads to is walked, and
        // that is what runs.
        Case{"LinkToAnotherUsersFolder",
             [](const Layout& at) {
                 ASSERT_TRUE(QDir(at.driver()).removeRecursively());
                 link(at.other(), at.driver());
             },
             "other", "belongs to the user "},
        Case{"LinkToRootsProgram",
             [](const Layout& at) {
                 ASSERT_TRUE(QFile::remove(at.package()));
                 link(at.dist() + "/real", at.package());
             },
             "", "", "dist/real"},
        Case{"RelativeLinkUpToRootsProgram",
             [](const Layout& at) {
                 ASSERT_TRUE(QFile::remove(at.package()));
                 link("../real", at.package());
             },
             "", "", "dist/real"},
        Case{"LinkedFolderOfRoots",
             [](const Layout& at) {
                 ASSERT_TRUE(QDir(at.driver()).removeRecursively());
                 link("../elsewhere", at.driver());
             },
             "", "", "elsewhere/package"},
        // The owner of the folder that holds the link chose where it leads: nothing of root's
        // at its end makes it root's choice.
        Case{"LinkInAnotherUsersFolderToRootsProgram",
             [](const Layout& at) {
                 owned(at.driver(), kUser);
                 ASSERT_TRUE(QFile::remove(at.package()));
                 link(at.dist() + "/real", at.package());
             },
             "dist/Driver", "belongs to the user "},
        Case{"LinkThroughAnotherUsersFolder",
             [](const Layout& at) {
                 ASSERT_TRUE(QDir(at.driver()).removeRecursively());
                 link(at.other() + "/hop", at.driver());
                 link(at.elsewhere(), at.other() + "/hop");
             },
             "other", "belongs to the user "},
        Case{"LinkToItself",
             [](const Layout& at) {
                 ASSERT_TRUE(QFile::remove(at.package()));
                 link("package", at.package());
             },
             "dist/Driver/package", "leads through too many links"},
        Case{"NotARegularFile",
             [](const Layout& at) {
                 ASSERT_TRUE(QFile::remove(at.package()));
                 ASSERT_EQ(::mkfifo(encode(at.package()).constData(), 0755), 0);
             },
             "dist/Driver/package", "is not a regular file"},
        // The owner of the installer's file is trusted like root, and no one else is.
        Case{"OwnerOfTheInstaller", [](const Layout& at) { owned(at.driver(), kUser); }, "", "",
             "dist/Driver/package", kUser},
        Case{"AThirdUserBesideTheOwnerOfTheInstaller",
             [](const Layout& at) { owned(at.driver(), kUser - 1); }, "dist/Driver",
             "belongs to the user ", "", kUser},
        Case{"OwnerOfTheInstallerLetsEveryoneWrite",
             [](const Layout& at) {
                 owned(at.driver(), kUser);
                 moded(at.driver(), 0777);
             },
             "dist/Driver", "belongs to the user nobody (65534) and may be written by every user",
             "", kUser}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RootRuns, NoProgramIsNoRefusal) {
    const CheckedEntry trust =
        checkPath("/nonexistent/Driver/package", EntryKind::File, TrustRule{});
    EXPECT_FALSE(trust.trusted());
    EXPECT_EQ(trust.error, ENOENT);
}

// A folder that root is to make passes when the folders above it do; below another user's
// folder it does not.
TEST(RootRuns, AFolderStillToBeMadeIsJudgedByTheFoldersAboveIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "plants folders of other users";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString top = QDir(temp.path()).canonicalPath();
    moded(top, 0755);
    ASSERT_TRUE(QDir().mkpath(top + "/theirs"));
    owned(top + "/theirs", kUser);
    const TrustRule rule{0, false, true};

    const CheckedEntry made =
        checkPath(encode(top + "/new/deeper").toStdString(), EntryKind::Folder, rule);
    EXPECT_TRUE(made.trusted()) << made.refused << ": " << made.reason.toStdString();
    EXPECT_TRUE(made.missing);
    EXPECT_EQ(made.path(), encode(top).toStdString());

    const CheckedEntry theirs =
        checkPath(encode(top + "/theirs/new").toStdString(), EntryKind::Folder, rule);
    EXPECT_EQ(theirs.error, EPERM);
    EXPECT_EQ(QString::fromStdString(theirs.refused), top + "/theirs");
}

// Who else may write an entry, for the user `user`.
TEST(OthersMayWrite, OwnerGroupAndOthersAndTheStickyBit) {
    constexpr uid_t user = 1000;
    struct Row {
        const char* name;
        uid_t owner;
        mode_t mode;
        bool others;
    };
    const Row rows[] = {
        {"the user's", user, S_IFDIR | 0755, false},
        {"root's", 0, S_IFDIR | 0755, false},
        {"another user's", kUser, S_IFDIR | 0700, true},
        {"the user's, open to its group", user, S_IFDIR | 0775, true},
        {"root's, open to all", 0, S_IFDIR | 0777, true},
        {"root's, open to all, sticky", 0, S_IFDIR | 01777, false},
        {"the user's, open to all, sticky", user, S_IFDIR | 01777, true},
        {"root's file, open to all, sticky", 0, S_IFREG | 01777, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(othersMayWrite(row.owner, row.mode, user), row.others) << row.name;
}

}  // namespace
