// Loading the index against a folder's message files, the load report, and the saver's bytes.
#include <QLocale>
#include <functional>

#include "msg_folder_fixture.h"
#include "msgfolder/msg_list_load.h"
#include "platform/core/text_file.h"
#include "support/special_files.h"

namespace msgfolder {
// Lets gtest print a problem as its row and code when a comparison of problem vectors fails; it
// sits in namespace msgfolder so argument-dependent lookup finds it.
void PrintTo(const MsgProblem& p, std::ostream* os) {
    *os << "{row " << p.row << ", code " << p.code << "}";
}
// Prints a row as its key and description, for failures when whole row vectors are compared, as in
// the 32-bit size test.
void PrintTo(const MsgRow& r, std::ostream* os) {
    *os << "{" << r.key.toStdString() << ", " << r.description.toStdString() << "}";
}
}  // namespace msgfolder

using namespace msgfolder;

namespace {

// Expected key and description of a kept row, as Latin-1 literals compared against the QString
// fields of MsgRow.
struct Row {
    const char* key;
    const char* description;
};

// Fixed start time passed to the loads so the report header is predictable: the report test
// expects 14:05.09 and 07/12/2026 from these fields.
constexpr kv::SystemTime kStarted{2026, 12, 7, 14, 5, 9, 0, 1};

}  // namespace

// Each case loads an index against one folder, MSGTELK, which holds a file for every outcome the
// loader tells apart.
class MsgListLoadTest : public MsgFolderTest {
  protected:
    // The folder every case loads against.
    void SetUp() override {
        MsgFolderTest::SetUp();
        // Sizes 12, 1000 and 0 for messages 5, 7 and 9 are the only lengths a kept row can end up
        // with in the row table test.
        writeWave("MSGTELK/005.WAV", 12);
        writeWave("MSGTELK/007.wav", 1000);  // the card's file system ignores letter case
        writeWave("MSGTELK/009.Wav", 0);
        // Both names match 011 once letter case is ignored, so a row for 011 is discarded with
        // kSeveralFiles.
        writeWave("MSGTELK/011.WAV", 3);  // two files for one message
        writeWave("MSGTELK/011.wav", 4);
        // A directory under a message name is reported as kFileNotFound, not as a special file.
        QDir().mkpath(path("MSGTELK/013.wav"));  // a directory is no message file
        writeWave("MSGTELK/000.WAV", 5);         // names that are no message number
        writeWave("MSGTELK/999.WAV", 5);
        writeWave("MSGTELK/x.wav", 6);
        // Target of the link at 015; lying outside MSGTELK, it must never be read as message 15.
        writeWave("x.wav", 6);  // beside the folder
        // Links and special files under message names: the card holds none, so never followed.
        kv::test::makeLink(path("MSGTELK/015.WAV"), path("x.wav"));
        // Dangling: none.wav is never created, yet the row for 016 is still reported as
        // kNotRegularFile.
        kv::test::makeLink(path("MSGTELK/016.wav"), path("none.wav"));
        kv::test::makeFifo(path("MSGTELK/017.wav"));
    }

    // Writes the index text into the folder and loads it with kStarted; sizes_ receives the file
    // length of each kept row's message.
    LoadResult load(const QByteArray& index) {
        writeFile("MSGTELK/MSGLIST.TXT", index);
        return loadMsgList(path("MSGTELK"), path("MSGTELK/MSGLIST.TXT"), sizes_, kStarted);
    }

    // Size table indexed by message number; the tests index it up to 127 and fill it with 0xDEAD
    // first, so entries the load leaves untouched can be told apart.
    MsgFileSizes sizes_{};
};

TEST_F(MsgListLoadTest, RowsAreKeptCorrectedOrDiscardedAndReported) {
    struct Case {
        const char* name;
        QByteArray index;
        const char* title;  // nullptr: no title line
        std::vector<Row> rows;
        std::vector<MsgProblem> problems;
    };
    // A line of 250 characters splits into a piece of 199, read as row 005 with its description
    // cut to kMaxDescriptionLength and no size, and a piece of 51 x's, an invalid name.
    const QByteArray longLine = "005|" + QByteArray(246, 'x') + "\n";
    const std::string cutDescription(kMaxDescriptionLength, 'x');
    // A problem's row counts the lines ended by a newline up to and including its piece: the first
    // 199-character piece has not ended a line yet, so it is row 1 and its rest row 2; an
    // unterminated last line after two lines is row 2; in the sizes case abc reads 0 against 1000
    // bytes on row 4.
    const Case cases[] = {
        {"title only", ";My list\n", "My list", {}, {}},
        {"good rows, CR LF",
         ";T\r\n005|A|12\r\n007|B|1000\r\n",
         "T",
         {{"005", "A"}, {"007", "B"}},
         {}},
        {"names of 1 and 4 characters",
         ";T\n7|Welcome|1000\n0007|Welcome|1000\n",
         "T",
         {},
         {{2, kInvalidName}, {3, kInvalidName}}},
        {"empty line", ";T\n\n005|A|12\n", "T", {{"005", "A"}}, {{2, kInvalidName}}},
        {"number alone",
         ";T\n005\n",
         "T",
         {{"005", "Unknown description"}},
         {{2, kMissingSize}, {2, kMissingDescription}}},
        {"nothing after the second bar, empty file",
         ";T\n009|Promo|\n",
         "T",
         {{"009", "Promo"}},
         {{2, kMissingSize}}},
        {"sizes 12x and blanks read as 12; abc as 0",
         ";T\n005|A|12x\n005|B|  12\n007|C|abc\n",
         "T",
         {{"005", "A"}, {"005", "B"}, {"007", "C"}},
         {{4, kSizeDiffers}}},
        {"two titles and a late one",
         "005|A|12\n;First\n;Second\n007|B|1000\n",
         "First",
         {{"005", "A"}, {"007", "B"}},
         {}},
        {"no title line", "005|A|12\n", nullptr, {{"005", "A"}}, {}},
        {"last line without newline",
         ";T\n005|A|12\n007|B|99",
         "T",
         {{"005", "A"}, {"007", "B"}},
         {{2, kSizeDiffers}}},
        {"line of 250 characters",
         ";T\n" + longLine,
         "T",
         {{"005", cutDescription.c_str()}},
         {{1, kMissingSize}, {2, kInvalidName}}},
        {"duplicate numbers", ";T\n005|A|12\n005|B|12\n", "T", {{"005", "A"}, {"005", "B"}}, {}},
        {"names that leave the folder or are no message number",
         ";T\n../x|a|6\n/etc/passwd|a|1\n..|a|1\n999|a|5\n000|a|5\n-12|a|5\nx|a|6\n",
         "T",
         {},
         {{2, kInvalidName},
          {3, kInvalidName},
          {4, kInvalidName},
          {5, kInvalidName},
          {6, kInvalidName},
          {7, kInvalidName},
          {8, kInvalidName}}},
        {"missing file, directory, two files for one number",
         ";T\n006|A|1\n013|B|1\n011|C|3\n",
         "T",
         {},
         {{2, kFileNotFound}, {3, kFileNotFound}, {4, kSeveralFiles}}},
        {"link to a file beside the folder, dangling link, FIFO",
         ";T\n015|A|6\n016|B|1\n017|C|0\n005|D|12\n",
         "T",
         {{"005", "D"}},
         {{2, kNotRegularFile}, {3, kNotRegularFile}, {4, kNotRegularFile}}},
        {"Ctrl-Z ends the file",
         ";T\n005|A|12\n\x1A"
         "006|B|1\n",
         "T",
         {{"005", "A"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel is refilled for each case so every case shows exactly which entries its own
        // load wrote.
        sizes_.fill(0xDEAD);
        const LoadResult r = load(c.index);
        // Every index here is a small regular file, so reading it must succeed whatever its rows
        // hold.
        ASSERT_TRUE(r.read.ok);
        EXPECT_TRUE(r.log.ok);
        // Only the first line starting with ';' sets the title; later ones, as in the two-titles
        // case, are skipped without a problem.
        EXPECT_EQ(r.titleSeen, c.title != nullptr);
        EXPECT_EQ(r.list.title, c.title ? c.title : "");
        ASSERT_EQ(r.list.rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(r.list.rows[i].key, c.rows[i].key) << i;
            EXPECT_EQ(r.list.rows[i].description, c.rows[i].description) << i;
        }
        // Problems come in row order and, within one row, a missing size before a missing
        // description.
        EXPECT_EQ(r.problems, c.problems);
        EXPECT_EQ(r.problemsFound(), !c.problems.empty());
        // Every kept row's size comes from its file; nothing else is touched.
        for (const Row& row : c.rows) {
            // Only messages 5, 7 and 9 are ever kept; 9's empty file gives 0, which differs from
            // the sentinel.
            const int n = messageNumber(QString::fromLatin1(row.key));
            EXPECT_EQ(sizes_[n], n == 5 ? 12u : n == 7 ? 1000u : 0u) << row.key;
        }
        // Numbers whose rows are always discarded, or never listed, keep the sentinel: a discarded
        // row writes no size.
        for (int n : {0, 1, 6, 11, 13, 15, 16, 17, 127})
            EXPECT_EQ(sizes_[n], 0xDEADu) << n;
    }
}

TEST_F(MsgListLoadTest, ReportHasTheHeaderOneLinePerProblemAndItsEnd) {
    // The header date is built from the system locale's short day name and a day/month/year date,
    // matching kStarted.
    const QString date = QLocale::system().dayName(1, QLocale::ShortFormat) + ", 07/12/2026";
    const QString header = "loading message list at 14:05.09 of " + date;

    // A load without problems still writes the report, holding just the header and the closing
    // line.
    load(";T\n005|A|12\n");
    EXPECT_EQ(kv::readTextLines(path("MSGTELK/error.log"), 65536),
              QStringList({header, "End of log"}));
    // Counting CR LF pairs shows both lines end with CR LF rather than a bare newline.
    EXPECT_EQ(readFile("MSGTELK/error.log").count("\r\n"), 2) << "CR LF line ends";

    // Row 3, the bare 005, yields two report lines, missing size then missing description; each
    // other bad row yields one.
    load(";T\n7|Welcome|1000\n005\n006|x|1\n007|B|99\n011|C|1\n015|D|6\n");
    EXPECT_EQ(kv::readTextLines(path("MSGTELK/error.log"), 65536),
              QStringList({
                  header,
                  "Row 2: invalid file name in the list, discarded from list",
                  "Row 3: missing file dimension, recovered from file",
                  "Row 3: missing file description, loaded 'unknown description'",
                  "Row 4: file not found in message folder, discarded from list",
                  "Row 5: file dimension in list different from file in message folder, "
                  "updated from file",
                  "Row 6: more than one file for this message in message folder (names differ "
                  "only in letter case), discarded from list",
                  "Row 7: file in message folder is a link or a special file, not a regular "
                  "file, discarded from list",
                  "End of log",
              }))
        << "the report is written anew by every load";
}

// An index that is no regular file, or larger than any index, is not read, and nothing is
// written: no load report, and the name is left as it was.
TEST_F(MsgListLoadTest, IndexThatIsNoRegularFileOrTooLargeIsNotRead) {
    const QString index = path("MSGTELK/MSGLIST.TXT");
    writeFile("outside/index", ";T\n005|A|12\n");
    const QByteArray comment = ";" + QByteArray(62, 'c') + "\n";
    // Filler of 64-byte lines starting with ';', which the loader skips as late titles, given as
    // the head of the sparse files below.
    const QByteArray large = QByteArray(";T\n") + comment.repeated(kMaxMsgListSize / 64);
    struct Case {
        const char* what;
        std::function<bool()> make;
        int error;
        kv::FileKind kind;
        bool tooLarge;
    };
    // Each case puts one kind of non-regular or oversized file at the index name and expects its
    // errno, its kind and the size flag.
    const Case cases[] = {
        {"directory", [&] { return QDir().mkpath(index); }, EISDIR, kv::FileKind::Directory, false},
        {"link to an index outside",
         [&] { return kv::test::makeLink(index, path("outside/index")); }, ELOOP,
         kv::FileKind::SymbolicLink, false},
        {"dangling link", [&] { return kv::test::makeLink(index, path("outside/none")); }, ELOOP,
         kv::FileKind::SymbolicLink, false},
        {"FIFO", [&] { return kv::test::makeFifo(index); }, EINVAL, kv::FileKind::Fifo, false},
        {"one byte over 1 MiB",
         [&] { return kv::test::makeSparseFile(index, kMaxMsgListSize + 1, large, "\n"); }, EFBIG,
         kv::FileKind::Regular, true},
        {"gigabytes", [&] { return kv::test::makeSparseFile(index, qint64(8) << 30, large); },
         EFBIG, kv::FileKind::Regular, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        // Guards against the load hanging on the FIFO; the check after the load expects the guard
        // was not needed.
        kv::test::FifoGuard guard({index});
        // No start time is passed: the load is expected to give up before any report is written.
        const LoadResult r = loadMsgList(path("MSGTELK"), index, sizes_);
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        EXPECT_FALSE(r.read.ok);
        EXPECT_EQ(r.read.error, c.error);
        EXPECT_EQ(r.indexKind, c.kind);
        EXPECT_EQ(r.indexTooLarge, c.tooLarge);
        EXPECT_TRUE(r.list.rows.empty());
        // A refused index leaves no report behind and creates nothing at a dangling link's target.
        EXPECT_FALSE(QFile::exists(path("MSGTELK/error.log")));
        EXPECT_FALSE(QFile::exists(path("outside/none")));
        EXPECT_EQ(readFile("outside/index"), ";T\n005|A|12\n");
        // Clears the name for the next case: the directory is removed recursively, links, FIFOs
        // and sparse files by QFile::remove.
        QDir(index).removeRecursively();
        QFile::remove(index);
    }
    // An index of exactly 1 MiB is still read.
    ASSERT_TRUE(kv::test::makeSparseFile(index, kMaxMsgListSize, large, "\n005|A|12\n"));
    // The limit is inclusive: a file of exactly kMaxMsgListSize is read, and its row 005 comes
    // through after the filler.
    const LoadResult r = loadMsgList(path("MSGTELK"), index, sizes_);
    EXPECT_TRUE(r.read.ok);
    EXPECT_EQ(r.list.title, "T");
    ASSERT_EQ(r.list.rows.size(), 1u);
    EXPECT_EQ(r.list.rows[0].key, "005");
}

// The saver and the load report replace whatever stands at their names in the folder; what a
// link there pointed to is not touched.
TEST_F(MsgListLoadTest, SaverAndReportReplaceALinkNeverWriteThroughIt) {
    writeFile("outside/victim", "victim");
    // error.log starts as a link to a file outside the folder; the report must replace the link
    // rather than write into victim.
    ASSERT_TRUE(kv::test::makeLink(path("MSGTELK/error.log"), path("outside/victim")));
    writeFile("MSGTELK/MSGLIST.TXT", ";T\n005|A|12\n");
    const LoadResult r = loadMsgList(path("MSGTELK"), path("MSGTELK/MSGLIST.TXT"), sizes_);
    ASSERT_TRUE(r.log.ok);
    EXPECT_TRUE(kv::test::isRegular(path("MSGTELK/error.log")));
    // Two CR LF pairs, the header and the closing line, since this index has no problems.
    EXPECT_EQ(readFile("MSGTELK/error.log").count("\r\n"), 2);

    QFile::remove(path("MSGTELK/MSGLIST.TXT"));
    // Now the index name is the link; saving the loaded list must replace it too.
    ASSERT_TRUE(kv::test::makeLink(path("MSGTELK/MSGLIST.TXT"), path("outside/victim")));
    ASSERT_TRUE(saveMsgList(path("MSGTELK/MSGLIST.TXT"), r.list, sizes_));
    EXPECT_TRUE(kv::test::isRegular(path("MSGTELK/MSGLIST.TXT")));
    EXPECT_EQ(readFile("MSGTELK/MSGLIST.TXT"), ";T\r\n005|A|12\r\n");
    EXPECT_EQ(readFile("outside/victim"), "victim");
    // Nothing new appears beside victim, so neither the report nor the saver created a file
    // outside the folder.
    EXPECT_EQ(entries("outside"), QStringList{"victim"});
}

TEST_F(MsgListLoadTest, SaverWritesTheTitleAndTheRowsExactly) {
    MsgFileSizes sizes{};
    // Only message 2 has a size; message 10 falls back to the table's zero.
    sizes[2] = 1234;
    const QString index = path("MSGTELK/MSGLIST.TXT");
    ASSERT_TRUE(saveMsgList(index, {"Spot \u00e8", {{"002", "Intro"}, {"010", "Close"}}}, sizes));
    // The title's è is written as the single byte 0xE8, and every line ends with CR LF.
    EXPECT_EQ(readFile("MSGTELK/MSGLIST.TXT"), ";Spot \xE8\r\n002|Intro|1234\r\n010|Close|0\r\n");
    ASSERT_TRUE(saveMsgList(index, {"", {}}, sizes));
    EXPECT_EQ(readFile("MSGTELK/MSGLIST.TXT"), ";\r\n") << "an empty list: the title line alone";
}

TEST_F(MsgListLoadTest, SavedListLoadsBackWithoutProblems) {
    // Trace: the bare 005 gets 'Unknown description', 007's size 1 is corrected to 1000, 009 gets
    // its empty file's 0, ';late' is skipped and 013, a directory, is discarded, leaving four
    // rows.
    const LoadResult first =
        load(";Title | with bar\n005\n007|B|1\n009|C|\n005|dup|0\n;late\n013|D|1\n");
    ASSERT_TRUE(first.problemsFound());
    ASSERT_TRUE(saveMsgList(path("MSGTELK/MSGLIST.TXT"), first.list, sizes_));
    const LoadResult again =
        loadMsgList(path("MSGTELK"), path("MSGTELK/MSGLIST.TXT"), sizes_, kStarted);
    // The first load's corrections are in the saved text, so the second load has nothing to
    // report.
    EXPECT_FALSE(again.problemsFound());
    EXPECT_EQ(again.list.title, "Title | with bar");
    ASSERT_EQ(again.list.rows.size(), 4u);
    const Row expected[] = {
        {"005", "Unknown description"}, {"007", "B"}, {"009", "C"}, {"005", "Unknown description"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(again.list.rows[i].key, expected[i].key);
        EXPECT_EQ(again.list.rows[i].description, expected[i].description);
    }
}

// The table and the index's size field hold 32 bits: a file longer than that could never match
// its row again, so its row is discarded with a line of its own, and the file is left alone.
TEST_F(MsgListLoadTest, FileNo32BitSizeCanHoldIsDiscardedWithALineOfItsOwn) {
    // Sparse files: the lengths cost no disk.
    const struct {
        int number;
        qint64 length;
        bool kept;
    } cases[] = {
        {20, 0xFFFFFFFELL, true},   {21, 0xFFFFFFFFLL, true}, {22, 0x100000000LL, false},
        {23, 0x100000001LL, false}, {24, 5LL << 30, false},
    };
    QByteArray index = ";Long\n";
    std::vector<MsgProblem> problems;
    std::vector<MsgRow> kept;
    for (const auto& c : cases) {
        const QString key = messageKey(c.number);
        // Sparse file of which only the length matters here.
        ASSERT_TRUE(kv::test::makeSparseFile(path("MSGTELK/" + key + ".WAV"), c.length, "RIFF"));
        // The listed size equals the file length, so the only problem a row can raise is
        // kFileTooLarge.
        index += key.toLatin1() + "|Long|" + QByteArray::number(c.length) + "\n";
        if (c.kept)
            kept.push_back({key, "Long"});
        else
            problems.push_back({int(kept.size() + problems.size()) + 2, kFileTooLarge});
    }
    sizes_.fill(0xDEAD);
    const LoadResult first = load(index);
    EXPECT_EQ(first.problems, problems);
    EXPECT_EQ(first.list.rows, kept);
    for (const auto& c : cases) {
        // A kept row stores its exact length; a discarded one leaves the sentinel.
        EXPECT_EQ(sizes_[std::size_t(c.number)], c.kept ? std::uint32_t(c.length) : 0xDEADu)
            << c.number;
        EXPECT_EQ(QFileInfo(path("MSGTELK/" + messageKey(c.number) + ".WAV")).size(), c.length)
            << "the file is left alone";
    }
    EXPECT_TRUE(kv::readTextLines(path("MSGTELK/error.log"), 65536)
                    ->contains("Row 4: file in message folder is larger than 4294967295 bytes, "
                               "more than the list can hold, discarded from list"));

    // Saved and loaded again: nothing left to correct, the longest file included.
    ASSERT_TRUE(saveMsgList(path("MSGTELK/MSGLIST.TXT"), first.list, sizes_));
    // 4294967295 is written in full, so the saver treats the table's values as unsigned.
    EXPECT_EQ(readFile("MSGTELK/MSGLIST.TXT"),
              ";Long\r\n020|Long|4294967294\r\n021|Long|4294967295\r\n");
    const LoadResult again =
        loadMsgList(path("MSGTELK"), path("MSGTELK/MSGLIST.TXT"), sizes_, kStarted);
    EXPECT_TRUE(again.problems.empty());
    EXPECT_EQ(again.list.rows, kept);
}
