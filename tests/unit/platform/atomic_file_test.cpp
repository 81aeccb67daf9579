#include "platform/core/atomic_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include "support/special_files.h"

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

void chmodOrFail(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// The errno of a write made where the folder's permissions hold (0 when it succeeded): in this
// process, or, as root is not bound by them, in a child that has become the nobody account.
int writeUnprivileged(const QString& path, const QByteArray& data,
                      kv::AtLink atLink = kv::AtLink::WriteTarget) {
    if (::geteuid() != 0) {
        const kv::FileResult r = kv::writeFileAtomic(path, data, atLink);
        return r.ok ? 0 : r.error;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(255);
        const kv::FileResult r = kv::writeFileAtomic(path, data, atLink);
        ::_exit(r.ok ? 0 : r.error);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

TEST(AtomicFile, ReplacesTheFileKeepingItsPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("KV4720.ini");
    writeBytes(path, "old contents that are longer than the new ones");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    ASSERT_TRUE(kv::writeFileAtomic(path, "new"));
    EXPECT_EQ(readBytes(path), QByteArray("new"));
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(entries(dir.path()), QStringList{"KV4720.ini"});
}

// A file that root shares with a group (the manager's settings in a folder installed by root)
// stays the group's when root rewrites it.
TEST(AtomicFile, ReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    QTemporaryDir dir;
    const QString path = dir.filePath("KV4720.ini");
    writeBytes(path, "help = english\r\n");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), 65534, 4242), 0);
    chmodOrFail(path, 0664);

    ASSERT_TRUE(kv::writeFileAtomic(path, "help = italiano\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 4242u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(readBytes(path), QByteArray("help = italiano\r\n"));
}

TEST(AtomicFile, NewFileGetsTheUsualPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.txt");
    const mode_t old = ::umask(027);
    const kv::FileResult r = kv::writeFileAtomic(path, QByteArray());
    ::umask(old);
    ASSERT_TRUE(r);
    EXPECT_EQ(readBytes(path), QByteArray());
    EXPECT_EQ(modeOf(path), 0640u);
}

// Each case makes one step of the write fail for real; the old target must survive as it was
// and no temporary file may stay behind.
TEST(AtomicFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QByteArray big(4096, 'x');

    {  // folder missing: nothing can be created
        const kv::FileResult r = kv::writeFileAtomic(dir.filePath("nowhere/file.txt"), "data");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, ENOENT);
        EXPECT_FALSE(r.message.isEmpty());
    }
    {  // the target is a folder: the rename is refused
        const QString target = dir.filePath("folder");
        ASSERT_TRUE(QDir(dir.path()).mkpath("folder/inner"));
        const kv::FileResult r = kv::writeFileAtomic(target, "data");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, EISDIR);
        EXPECT_TRUE(QDir(target + "/inner").exists());
        ASSERT_TRUE(QDir(target).removeRecursively());
    }
    {  // the disk refuses the data half-way: a file size limit makes write() fail with EFBIG
        const QString target = dir.filePath("list.txt");
        writeBytes(target, "previous list\r\n");
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const kv::FileResult r = kv::writeFileAtomic(target, big);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, EFBIG);
        EXPECT_EQ(readBytes(target), QByteArray("previous list\r\n"));
        ASSERT_TRUE(QFile::remove(target));
    }
    EXPECT_EQ(entries(dir.path()), QStringList{});
}

TEST(AtomicFile, NameOfTheLongestLengthIsWritten) {
    QTemporaryDir dir;
    const QString name = QString(251, QLatin1Char('a')) + ".cfi";  // 255 bytes, the most allowed
    const QString path = dir.filePath(name);
    writeBytes(path, "old");
    const kv::FileResult r = kv::writeFileAtomic(path, "new");
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("new"));
    EXPECT_EQ(entries(dir.path()), QStringList{name});
}

// Saving onto a symbolic link writes the file it points to, with that file's permissions; the
// link stays a link.
TEST(AtomicFile, SymbolicLinkIsFollowedToItsFile) {
    using Links = std::vector<std::pair<const char*, const char*>>;  // path -> what it points to
    struct Case {
        const char* name;
        const char* path;  // written through this path
        Links links;
        const char* file;      // the file that gets the bytes
        QStringList top, sub;  // what the two folders hold afterwards
    };
    const Case cases[] = {
        {"relative, from another folder",
         "sub/site.cfi",
         {{"sub/site.cfi", "../real.cfi"}},
         "real.cfi",
         {"real.cfi", "sub"},
         {"site.cfi"}},
        {"a chain of two links",
         "a.cfi",
         {{"a.cfi", "b.cfi"}, {"b.cfi", "real.cfi"}},
         "real.cfi",
         {"a.cfi", "b.cfi", "real.cfi", "sub"},
         {}},
        {"pointing to a file not yet there",
         "new.cfi",
         {{"new.cfi", "made.cfi"}},
         "made.cfi",
         {"made.cfi", "new.cfi", "real.cfi", "sub"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
        writeBytes(dir.filePath("real.cfi"), "old contents");
        chmodOrFail(dir.filePath("real.cfi"), 0640);
        for (const auto& [from, to] : c.links)
            ASSERT_EQ(::symlink(to, QFile::encodeName(dir.filePath(from)).constData()), 0);

        const kv::FileResult r = kv::writeFileAtomic(dir.filePath(c.path), "new");
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(readBytes(dir.filePath(c.file)), QByteArray("new"));
        for (const auto& link : c.links)
            EXPECT_TRUE(isLink(dir.filePath(link.first))) << link.first;
        EXPECT_EQ(modeOf(dir.filePath("real.cfi")), 0640u);
        EXPECT_EQ(entries(dir.path()), c.top);  // no temporary left in either folder
        EXPECT_EQ(entries(dir.filePath("sub")), c.sub);
    }
}

// In a folder from outside the name itself is replaced: whatever stood there (a link, a dangling
// link, a FIFO) gives way to the new file, and nothing outside the folder is written or made.
TEST(AtomicFile, ReplaceLinkReplacesTheNameNeverWhatItPointsTo) {
    struct Case {
        const char* name;
        std::function<bool(const QString& name, const QString& outside)> make;
    };
    const Case cases[] = {
        {"link to a file outside",
         [](const QString& n, const QString& o) { return kv::test::makeLink(n, o + "/victim"); }},
        {"dangling link",
         [](const QString& n, const QString& o) { return kv::test::makeLink(n, o + "/made"); }},
        {"link to a device",
         [](const QString& n, const QString& o) {
             const QString device = kv::test::makeTestDevice(o);
             return !device.isEmpty() && kv::test::makeLink(n, device);
         }},
        {"FIFO", [](const QString& n, const QString&) { return kv::test::makeFifo(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath("outside"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("card"));
        writeBytes(dir.filePath("outside/victim"), "victim");
        chmodOrFail(dir.filePath("outside/victim"), 0600);
        const QString name = dir.filePath("card/error.log");
        ASSERT_TRUE(c.make(name, dir.filePath("outside")));

        kv::test::FifoGuard guard({name});
        const kv::FileResult r = kv::writeFileAtomic(name, "report", kv::AtLink::ReplaceLink);
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(kv::test::isRegular(name));
        EXPECT_EQ(readBytes(name), QByteArray("report"));
        EXPECT_EQ(modeOf(name), 0666u & ~currentUmask()) << "not the permissions of the victim";
        EXPECT_EQ(readBytes(dir.filePath("outside/victim")), QByteArray("victim"));
        QStringList outside = entries(dir.filePath("outside"));
        outside.removeAll("zero-device");
        EXPECT_EQ(outside, QStringList{"victim"});
        EXPECT_EQ(entries(dir.filePath("card")), QStringList{"error.log"});
    }
}

// Where the folder allows no new file, a writable file is written in place, but never through a
// link with ReplaceLink, and never a FIFO (which would wait for a reader).
TEST(AtomicFile, InPlaceFallbackWritesNoLinkAndNoFifo) {
    struct Case {
        const char* name;
        kv::AtLink atLink;
        bool fifo;  // else a link to a writable file beside the folder
        int error;
    };
    const Case cases[] = {
        {"link, replace it", kv::AtLink::ReplaceLink, false, EACCES},
        {"link, write its target", kv::AtLink::WriteTarget, false, 0},
        {"FIFO", kv::AtLink::ReplaceLink, true, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        chmodOrFail(dir.path(), 0755);
        ASSERT_TRUE(QDir(dir.path()).mkpath("locked"));
        const QString victim = dir.filePath("victim");
        writeBytes(victim, "victim");
        chmodOrFail(victim, 0666);
        const QString name = dir.filePath("locked/error.log");
        ASSERT_TRUE(c.fifo ? kv::test::makeFifo(name) : kv::test::makeLink(name, victim));
        chmodOrFail(name, 0666);
        chmodOrFail(dir.filePath("locked"), 0555);

        kv::test::FifoGuard guard({name});
        const int error = writeUnprivileged(name, "report", c.atLink);
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        chmodOrFail(dir.filePath("locked"), 0755);
        ASSERT_NE(error, 255) << "could not become an unprivileged user";
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(readBytes(victim), QByteArray(c.error == 0 ? "report" : "victim"));
    }
}

// A folder where no file may be made: a file that may be written is written in place, keeping
// its permissions; one that may not is left as it was.
TEST(AtomicFile, FolderWithoutWriteAccessFallsBackToWritingInPlace) {
    struct Case {
        const char* name;
        mode_t fileMode;
        int error;
    };
    const Case cases[] = {
        {"writable file", 0666, 0},
        {"read-only file", 0644, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        chmodOrFail(dir.path(), 0755);  // the nobody account may look inside
        ASSERT_TRUE(QDir(dir.path()).mkpath("locked"));
        const QString path = dir.filePath("locked/KV4720.ini");
        writeBytes(path, "previous settings that are longer");
        chmodOrFail(path, c.fileMode);
        chmodOrFail(dir.filePath("locked"), 0555);

        const int error = writeUnprivileged(path, "new settings");
        chmodOrFail(dir.filePath("locked"), 0755);
        ASSERT_NE(error, 255) << "could not become an unprivileged user";
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(readBytes(path),
                  c.error == 0 ? QByteArray("new settings") : "previous settings that are longer");
        EXPECT_EQ(modeOf(path), c.fileMode);
        EXPECT_EQ(entries(dir.filePath("locked")), QStringList{"KV4720.ini"});
    }
}

TEST(AtomicFile, PathWithoutFileNameFails) {
    QTemporaryDir dir;
    for (const QString& path : {QString(), dir.path() + "/"}) {
        const kv::FileResult r = kv::writeFileAtomic(path, "x");
        EXPECT_FALSE(r.ok) << path.toStdString();
        EXPECT_NE(r.error, 0);
    }
    EXPECT_EQ(entries(dir.path()), QStringList{});
}

}  // namespace
