/*
 * Checks the cp1252 text helpers in kv. writeTextLines and readTextLines must round-trip lines as
 * cp1252 bytes ending in CR LF. toCp1252 and fromCp1252 must map single characters and all 256
 * bytes. Reading must tolerate stray CR, bare LF and a Ctrl-Z end mark, and read failures must
 * land in a FileResult as errno values. readBytes and writeBytes go through QFile directly, so
 * each test compares or sets the exact bytes on disk.
 */
#include "platform/core/text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros need a void function; a
    // failed open still returns an empty array, which then fails the caller's comparison.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(TextFile, WritesCp1252WithCrLfAndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("names.txt");
    // The empty line and the padded line check that nothing is skipped or trimmed on either the
    // write or the read side.
    const QStringList lines{"Zona 1", QString::fromUtf8("Perché"), QString::fromUtf8("€ 20"), "",
                            "  blanks  "};
    ASSERT_TRUE(kv::writeTextLines(path, lines));
    EXPECT_EQ(readBytes(path), QByteArray("Zona 1\r\nPerch\xE9\r\n\x80 20\r\n\r\n  blanks  \r\n"));

    // Preset to a failure so that the ok check below proves readTextLines overwrote it.
    kv::FileResult result = kv::FileResult::failure(EIO);
    const auto back = kv::readTextLines(path, 4096, &result);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(*back, lines);
}

TEST(TextFile, CharactersOutsideCp1252BecomeOneQuestionMarkEach) {
    struct Case {
        const char* utf8;
        QByteArray expected;
    };
    const Case cases[] = {
        {"\xC4\x80", "?"},  // U+0100
        {"a\xE6\x97\xA5\xE6\x9C\xAC"
         "b",
         "a??b"},                                          // two CJK characters
        {"\xF0\x9F\x98\x80!", "?!"},                       // one character outside the BMP
        {"\xC3\xA8\xE2\x82\xAC\xC5\x93", "\xE8\x80\x9C"},  // è € œ are all in cp1252
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::toCp1252(QString::fromUtf8(c.utf8)), c.expected) << c.utf8;

    const QString lone(QChar(0xD800));  // an unpaired surrogate is one character, too
    EXPECT_EQ(kv::toCp1252(lone), QByteArray("?"));
}

TEST(TextFile, EveryByteSurvivesDecodeAndEncode) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = kv::fromCp1252(all);
    EXPECT_EQ(text.size(), 256);  // one character per byte, so lengths count characters
    EXPECT_EQ(kv::toCp1252(text), all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0xE8), QChar(0x00E8));
}

TEST(TextFile, ReadingDropsCrAcceptsLfAloneAndStopsAtCtrlZ) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // Traced: "one\r\r\ntwo\r\n" loses both CRs, and the CR inside "o\rne" is dropped too. A final
    // line break adds no empty line, but "\n" alone is one empty line. After the 0x1A byte nothing
    // more is read.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\r\r\ntwo\r\n", {"one", "two"}},
        {"o\rne\n", {"one"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\nb\r\n\x1A"
         "c\r\n",
         {"a", "b"}},
        {"\xE8\n", {QString::fromUtf8("è")}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        const auto lines = kv::readTextLines(path, 4096);
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, c.lines) << c.bytes.toStdString();
    }
}

TEST(TextFile, ReadFailureReportsTheSystemReason) {
    QTemporaryDir dir;
    kv::FileResult result;
    EXPECT_FALSE(kv::readTextLines(dir.filePath("missing.txt"), 4096, &result).has_value());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_FALSE(result.message.isEmpty());

    // The same result object is reused, so this also checks that a later failure overwrites the
    // earlier error.
    EXPECT_FALSE(kv::readTextFile(dir.path(), 4096, &result).has_value());
    EXPECT_EQ(result.error, EISDIR);
}

}  // namespace
