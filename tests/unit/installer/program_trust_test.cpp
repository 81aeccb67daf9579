// What root runs: a program that no other user can change, nor any folder above it. Planted
// owners, modes and links below a folder of root's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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
// with a program in it.
struct Layout {
    QString top;
    QString dist() const { return top + "/dist"; }
    QString driver() const { return top + "/dist/Driver"; }
    QString package() const { return top + "/dist/Driver/package"; }
    QString other() const { return top + "/other"; }
};

struct Case {
    const char* name;
    std::function<void(const Layout&)> plant;
    // The entry refused (relative to TOP, "" when the program may run) and the start of why.
    const char* refused;
    const char* reason;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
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
    for (const QString& program : {at.package(), at.other() + "/package"}) {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        moded(program, 0755);
    }
    for (const QString& folder : {at.dist(), at.driver()})
        moded(folder, 0755);
    owned(at.other(), kUser);
    owned(at.other() + "/package", kUser);
    GetParam().plant(at);

    const ProgramTrust trust = checkRootMayRun(encode(at.package()).toStdString());
    const QString refused = QString::fromUtf8(GetParam().refused);
    if (refused.isEmpty()) {
        EXPECT_TRUE(trust.trusted()) << trust.refused << ": " << trust.reason.toStdString();
        EXPECT_EQ(trust.program, QFileInfo(at.package()).canonicalFilePath().toStdString());
        return;
    }
    EXPECT_FALSE(trust.trusted());
    EXPECT_TRUE(trust.program.empty());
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
             "dist/Driver/package", "may be written by the group "},
        Case{"ProgramEveryoneMayWrite", [](const Layout& at) { moded(at.package(), 0757); },
             "dist/Driver/package", "may be written by every user"},
        Case{"FolderOfAnotherUser", [](const Layout& at) { owned(at.driver(), kUser); },
             "dist/Driver", "belongs to the user "},
        Case{"FolderOpenToAll", [](const Layout& at) { moded(at.driver(), 0777); }, "dist/Driver",
             "may be written by every user"},
        Case{"FolderAboveOpenToItsGroup", [](const Layout& at) { moded(at.dist(), 0775); }, "dist",
             "may be written by the group "},
        // Nobody but root may rename or remove what root put into it.
        Case{"StickyFolderOfRoots", [](const Layout& at) { moded(at.dist(), 01777); }, "", ""},
        Case{"StickyFolderOfAnotherUser",
             [](const Layout& at) {
                 moded(at.dist(), 01777);
                 owned(at.dist(), kUser);
             },
             "dist", "belongs to the user "},
        // Links are followed to what they lead to, which is what is checked and run.
        Case{"LinkToAnotherUsersFolder",
             [](const Layout& at) {
                 ASSERT_TRUE(QDir(at.driver()).removeRecursively());
                 ASSERT_TRUE(QFile::link(at.other(), at.driver()));
             },
             "other", "belongs to the user "},
        Case{"LinkToRootsProgram",
             [](const Layout& at) {
                 ASSERT_TRUE(QFile::rename(at.package(), at.dist() + "/real"));
                 ASSERT_TRUE(QFile::link(at.dist() + "/real", at.package()));
             },
             "", ""},
        Case{"NotARegularFile",
             [](const Layout& at) {
                 ASSERT_TRUE(QFile::remove(at.package()));
                 ASSERT_EQ(::mkfifo(encode(at.package()).constData(), 0755), 0);
             },
             "dist/Driver/package", "is not a regular file"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RootRuns, NoProgramIsNoRefusal) {
    const ProgramTrust trust = checkRootMayRun("/nonexistent/Driver/package");
    EXPECT_FALSE(trust.trusted());
    EXPECT_EQ(trust.error, ENOENT);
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
