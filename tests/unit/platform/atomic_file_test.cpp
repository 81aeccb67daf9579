#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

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
