// The copy of the manager's folder: everything it holds lands in the installation folder, old
// files are replaced, and a failure gives the system's error of the step that failed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

#include "installer/folder_copy.h"

namespace {

class FolderCopy : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        source_ = temp_.filePath("Telk");
        ASSERT_TRUE(QDir().mkpath(source_ + "/Language"));
        ASSERT_TRUE(QDir().mkpath(source_ + "/help/empty"));
        write(source_ + "/kv4720", "manager");
        QFile::setPermissions(source_ + "/kv4720",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);
        write(source_ + "/Language/Lingue.txt", "italiano\r\nenglish\r\n");
        ASSERT_EQ(
            symlink("Language/Lingue.txt", QFile::encodeName(source_ + "/lingue").constData()), 0);
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QStringList entries(const QString& folder) {
        QStringList names;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next().mid(folder.size() + 1);
        names.sort();
        return names;
    }

    QTemporaryDir temp_;
    QString source_;
};

TEST_F(FolderCopy, CopiesEverythingIntoANewFolderAndReplacesOldFiles) {
    const QString target = temp_.filePath("opt/PA programs/KV4720_1_0");
    ASSERT_TRUE(QDir().mkpath(target + "/Language"));
    write(target + "/kv4720", "old manager, longer than the new one");
    write(target + "/KV4720.ini", "help = english\r\n");

    const CopyResult result = copyFolderInto(source_, target);
    EXPECT_EQ(result.error, 0) << result.path.toStdString();
    EXPECT_EQ(entries(target), QStringList({"KV4720.ini", "Language", "Language/Lingue.txt", "help",
                                            "help/empty", "kv4720", "lingue"}));
    EXPECT_EQ(read(target + "/kv4720"), "manager");
    EXPECT_EQ(QFile::permissions(target + "/kv4720"), QFile::permissions(source_ + "/kv4720"));
    EXPECT_EQ(read(target + "/Language/Lingue.txt"), "italiano\r\nenglish\r\n");
    EXPECT_EQ(QFileInfo(target + "/lingue").symLinkTarget(), target + "/Language/Lingue.txt");
    EXPECT_EQ(read(target + "/KV4720.ini"), "help = english\r\n");
}

TEST_F(FolderCopy, ReplacesAProgramThatStillRuns) {
    const QString target = temp_.filePath("KV4720_1_0");
    ASSERT_EQ(copyFolderInto(source_, target).error, 0);
    // An open file stands for the running manager: the copy must not write into it.
    QFile running(target + "/kv4720");
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));
    write(source_ + "/kv4720", "new manager");
    ASSERT_EQ(copyFolderInto(source_, target).error, 0);
    EXPECT_EQ(running.readAll(), "manager");
    EXPECT_EQ(read(target + "/kv4720"), "new manager");
}

TEST_F(FolderCopy, MissingSourceFails) {
    const CopyResult result = copyFolderInto(temp_.filePath("none"), temp_.filePath("KV4720_1_0"));
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_EQ(result.path, temp_.filePath("none"));
    EXPECT_FALSE(QFileInfo::exists(temp_.filePath("KV4720_1_0")));
}

TEST_F(FolderCopy, TargetBelowAFileFails) {
    write(temp_.filePath("opt"), "a file");
    const CopyResult result = copyFolderInto(source_, temp_.filePath("opt/KV4720_1_0"));
    EXPECT_EQ(result.error, ENOTDIR);
    EXPECT_EQ(result.path, temp_.filePath("opt/KV4720_1_0"));
}

TEST_F(FolderCopy, FullDiskPartWayGivesItsErrorAndLeavesNoPartFile) {
    write(source_ + "/help/kv4720_eng.chm", QByteArray(512 * 1024, 'h'));
    const QString target = temp_.filePath("KV4720_1_0");
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    limit.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const CopyResult result = copyFolderInto(source_, target);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(result.path, source_ + "/help/kv4720_eng.chm");
    for (const QString& name : entries(target))
        EXPECT_FALSE(name.endsWith(".part")) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + "/help/kv4720_eng.chm"));
}

}  // namespace
