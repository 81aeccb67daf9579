// The reader of files from outside: only regular files, links followed or not, never blocking,
// never more than the bytes asked for.
#include "platform/core/regular_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>

#include "support/special_files.h"

namespace {

using kv::FileKind;
using kv::LinkRule;
using kv::Overlong;

// ASSERT in a void helper returns only from the helper; the calling test goes on with a missing or
// short file.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(RegularFile, OnlyARegularFileIsReadAndLinksOnlyWhenFollowed) {
    QTemporaryDir dir;
    // Every name lives in the temporary directory, which is removed with dir at the end of the
    // test.
    auto at = [&dir](const char* name) { return dir.filePath(name); };
    writeBytes(at("file"), "contents");
    ASSERT_TRUE(kv::test::makeLink(at("link"), "file"));
    ASSERT_TRUE(kv::test::makeLink(at("dangling"), "nowhere"));
    const QString device = kv::test::makeTestDevice(dir.path());
    ASSERT_FALSE(device.isEmpty());
    // The device link points at an absolute path, so it resolves wherever the directory is.
    ASSERT_TRUE(kv::test::makeLink(at("zero"), device));
    ASSERT_TRUE(kv::test::makeFifo(at("fifo")));
    ASSERT_TRUE(kv::test::makeLink(at("to-fifo"), "fifo"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    struct Case {
        const char* name;
        LinkRule links;
        int error;      // 0: read
        FileKind kind;  // what was refused
    };
    // With links refused, any link fails with ELOOP and reports SymbolicLink, dangling or not;
    // followed, the target's kind is reported, a non-regular file gives EINVAL, a directory
    // EISDIR, and a missing target ENOENT while still reporting Regular.
    const Case cases[] = {
        {"file", LinkRule::Refuse, 0, FileKind::Regular},
        {"link", LinkRule::Follow, 0, FileKind::Regular},
        {"link", LinkRule::Refuse, ELOOP, FileKind::SymbolicLink},
        {"dangling", LinkRule::Follow, ENOENT, FileKind::Regular},
        {"dangling", LinkRule::Refuse, ELOOP, FileKind::SymbolicLink},
        {"zero", LinkRule::Follow, EINVAL, FileKind::Device},
        {"zero", LinkRule::Refuse, ELOOP, FileKind::SymbolicLink},
        {"fifo", LinkRule::Follow, EINVAL, FileKind::Fifo},
        {"to-fifo", LinkRule::Follow, EINVAL, FileKind::Fifo},
        {"folder", LinkRule::Follow, EISDIR, FileKind::Directory},
        {"missing", LinkRule::Follow, ENOENT, FileKind::Regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == LinkRule::Follow ? " followed" : ""));
        // A fresh guard for each case; stop() returning true is taken as a read that blocked on
        // the FIFO.
        kv::test::FifoGuard guard({at("fifo")});
        const kv::FileBytes read =
            kv::readRegularFile(at(c.name), 100, Overlong::Refuse, {.links = c.links});
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        EXPECT_EQ(read.result.error, c.error);
        EXPECT_EQ(read.result.ok, c.error == 0);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(read.bytes, c.error == 0 ? QByteArray("contents") : QByteArray());
    }
    // What stands at a name, without opening it.
    EXPECT_EQ(kv::fileKindAt(at("link"), LinkRule::Refuse), FileKind::SymbolicLink);
    EXPECT_EQ(kv::fileKindAt(at("link"), LinkRule::Follow), FileKind::Regular);
    EXPECT_EQ(kv::fileKindAt(at("to-fifo"), LinkRule::Follow), FileKind::Fifo);
    // Starts at -1 so the check below shows the call wrote 0.
    int error = -1;
    EXPECT_EQ(kv::fileKindAt(at("dangling"), LinkRule::Follow, &error), std::nullopt);
    EXPECT_EQ(error, 0) << "no file there is no error";
    // A name below a regular file, like a dangling link, gives no kind and error 0.
    EXPECT_EQ(kv::fileKindAt(at("file/below"), LinkRule::Follow, &error), std::nullopt);
    EXPECT_EQ(error, 0);
}

// At most the bytes asked for are read: a longer file gives its start, or is refused whole.
TEST(RegularFile, ALongerFileGivesItsStartOrIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    struct Case {
        qint64 size;
        Overlong overlong;
        qsizetype read;  // -1: refused as too large
    };
    // With a limit of 100, exactly 100 bytes still read whole and 101 is refused with EFBIG, while
    // ReadStart returns the first 100 of any longer file, including an 8 GiB one.
    const Case cases[] = {
        {0, Overlong::Refuse, 0},
        {99, Overlong::Refuse, 99},
        {100, Overlong::Refuse, 100},
        {101, Overlong::Refuse, -1},
        {qint64(8) << 30, Overlong::Refuse, -1},
        {101, Overlong::ReadStart, 100},
        {qint64(8) << 30, Overlong::ReadStart, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Only the first 150 bytes at most are written as 'a' and the rest is a hole, so the 100
        // bytes read are all 'a' without writing 8 GiB.
        const QByteArray head(std::min<qint64>(c.size, 150), 'a');
        ASSERT_TRUE(kv::test::makeSparseFile(path, c.size, head));
        const kv::FileBytes r = kv::readRegularFile(path, 100, c.overlong);
        EXPECT_EQ(r.tooLarge, c.read < 0);
        EXPECT_EQ(r.result.error, c.read < 0 ? EFBIG : 0);
        // A refused file yields no bytes at all.
        EXPECT_EQ(r.bytes, QByteArray(std::max<qsizetype>(c.read, 0), 'a'));
    }
}

}  // namespace
