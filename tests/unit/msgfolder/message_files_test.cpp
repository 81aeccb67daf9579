// The folder choice and the message files: lookup without letter case, copy, delete.
#include <cerrno>

#include "msg_folder_fixture.h"
#include "msgfolder/message_files.h"
#include "support/special_files.h"

using namespace msgfolder;

// The chosen path is used as it is when its last part is exactly "MSGTELK" in capitals, else
// "/MSGTELK" is appended; a trailing slash is dropped, and the root gives "/MSGTELK" without a
// doubled slash.
TEST(MsgFolderChoice, FolderNamedMsgtelkIsUsedElseItsMsgtelk) {
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/MSGTELK"},
        {"/media/card", "/media/card/MSGTELK"},
        {"/media/card/", "/media/card/MSGTELK"},
        {"/media/MSGTELK", "/media/MSGTELK"},
        {"/media/MSGTELK/", "/media/MSGTELK"},
        {"/media/msgtelk", "/media/msgtelk/MSGTELK"},
        {"/media/MSGTELK2", "/media/MSGTELK2/MSGTELK"},
    };
    // Each chosen path is printed with its failure, so a wrong case is named.
    for (const auto& [chosen, folder] : cases)
        EXPECT_EQ(msgFolderFor(chosen), folder) << chosen;
}

// settleMsgFolder gives the folder path with a settled flag and an errno-style error; it creates a
// missing MSGTELK but keeps an existing one and its contents.
TEST_F(MsgFolderTest, SettlingCreatesMsgtelkOnlyWhereItIsMissing) {
    QDir().mkpath(path("card"));
    QDir().mkpath(path("MSGTELK"));
    QDir().mkpath(path("msgtelk"));
    // The file inside an existing MSGTELK is checked at the end to show that settling left it
    // untouched.
    writeFile("has/MSGTELK/MSGLIST.TXT", ";kept\r\n");
    // A plain file named MSGTELK blocks the folder: settling reports EEXIST.
    writeFile("blocked/MSGTELK", "a file, not a folder");
    // A MSGTELK inside the chosen folder that leads out of it is not taken; a link the user
    // chose is.
    QDir().mkpath(path("elsewhere"));
    QDir().mkpath(path("linked"));
    QDir().mkpath(path("chosen"));
    // linked/MSGTELK points outside "linked" and is refused with EEXIST; chosen/MSGTELK points to
    // the same place but is chosen itself, so it is taken.
    ASSERT_TRUE(kv::test::makeLink(path("linked/MSGTELK"), path("elsewhere")));
    ASSERT_TRUE(kv::test::makeLink(path("chosen/MSGTELK"), path("elsewhere")));
    struct Case {
        const char* chosen;
        const char* folder;
        // 0 means settling must succeed and leave a directory at the folder path.
        int error;
    };
    const Case cases[] = {
        {"card", "card/MSGTELK", 0},
        {"card/", "card/MSGTELK", 0},  // chosen again: already there
        {"MSGTELK", "MSGTELK", 0},
        {"msgtelk", "msgtelk/MSGTELK", 0},
        {"has", "has/MSGTELK", 0},
        {"blocked", "blocked/MSGTELK", EEXIST},
        {"linked", "linked/MSGTELK", EEXIST},
        {"chosen/MSGTELK", "chosen/MSGTELK", 0},
        {"missing/deeper", "missing/deeper/MSGTELK", ENOENT},
    };
    for (const Case& c : cases) {
        // Each case's chosen path is added to any failure inside the loop.
        SCOPED_TRACE(c.chosen);
        const FolderChoice choice = settleMsgFolder(path(c.chosen));
        EXPECT_EQ(choice.settled, c.error == 0);
        EXPECT_EQ(choice.error, c.error);
        // The folder path is reported even when settling fails.
        EXPECT_EQ(choice.path, path(c.folder));
        if (c.error == 0) {
            EXPECT_TRUE(QFileInfo(path(c.folder)).isDir());
        }
    }
    // The MSGTELK chosen as itself gets no nested MSGTELK, and nothing is created through the
    // links into "elsewhere".
    EXPECT_TRUE(entries("MSGTELK").isEmpty());
    EXPECT_TRUE(entries("elsewhere").isEmpty());
    EXPECT_EQ(readFile("has/MSGTELK/MSGLIST.TXT"), ";kept\r\n");
}

TEST_F(MsgFolderTest, PathTooLongForTheIndexIsRefusedUntouched) {
    // The folder's path with "/MSGLIST.TXT" may take 1999 characters, not one more.
    const QString base = path("deep");
    // With base length B, fits is B + 1 + room characters; adding "/MSGTELK" (8) and
    // "/MSGLIST.TXT" (12) gives exactly kMaxPathLength, and over is one character more.
    const int room = kMaxPathLength - int(QString("/MSGLIST.TXT").size()) - int(base.size()) -
                     int(QString("/MSGTELK").size()) - 1;
    ASSERT_GT(room, 0);
    const QString fits = base + "/" + QString(room, 'a');
    const QString over = fits + "a";
    // ENOENT rather than ENAMETOOLONG shows that the length check let fits through.
    EXPECT_EQ(settleMsgFolder(fits).error, ENOENT) << "taken: only its parent is missing";
    const FolderChoice refused = settleMsgFolder(over);
    EXPECT_FALSE(refused.settled);
    EXPECT_EQ(refused.error, ENAMETOOLONG);
    // The refused path leaves even its first missing folder uncreated.
    EXPECT_FALSE(QFile::exists(base));
}

// Only names of three digits and ".wav" in any case are listed under their number; two case
// variants of one number both count.
TEST_F(MsgFolderTest, MessageFilesAreFoundByNumberWhateverTheirCase) {
    writeWave("005.WAV", 1);
    writeWave("006.wav", 2);
    writeWave("007.Wav", 3);
    writeWave("007.wAV", 4);
    // A directory, a backup suffix and a two-digit name give no entry for 8 or 9; "000.wav" and
    // "128.WAV" give none for 0 or 128 either.
    QDir().mkpath(path("008.wav"));
    writeWave("009.wav.bak", 1);
    writeWave("09.wav", 1);
    writeWave("128.WAV", 1);
    writeWave("000.wav", 1);
    // Links and special files are listed as what they are, never followed.
    writeWave("outside/x.wav", 70);
    // The link to a 70-byte file is listed with size 0 and as not regular, showing its target was
    // not read.
    ASSERT_TRUE(kv::test::makeLink(path("010.WAV"), path("outside/x.wav")));
    ASSERT_TRUE(kv::test::makeLink(path("011.wav"), path("missing.wav")));
    ASSERT_TRUE(kv::test::makeFifo(path("012.wav")));
    ASSERT_TRUE(kv::test::makeLink(path("013.wav"), path("008.wav")));  // to a directory
    const std::optional<MessageFolder> folder = MessageFolder::scan(path());
    ASSERT_TRUE(folder);
    // Each link, the FIFO and the link to a directory appears once under its number, as
    // non-regular with size 0.
    for (int n : {10, 11, 12, 13}) {
        ASSERT_EQ(folder->files(n).size(), 1u) << n;
        EXPECT_FALSE(folder->files(n)[0].regular) << n;
        EXPECT_EQ(folder->files(n)[0].size, 0) << n;
    }
    EXPECT_TRUE(folder->files(5)[0].regular);
    EXPECT_EQ(folder->files(5).size(), 1u);
    EXPECT_EQ(folder->files(5)[0].name, "005.WAV");
    EXPECT_EQ(folder->files(6)[0].size, 2);
    EXPECT_EQ(folder->files(7).size(), 2u);
    // Negative and large numbers yield an empty list rather than failing.
    for (int n : {0, 1, 8, 9, 127, 128, -1, 1000})
        EXPECT_TRUE(folder->files(n).empty()) << n;
    kv::FileResult result;
    // A missing folder gives no MessageFolder, and the result passed in receives ENOENT.
    EXPECT_FALSE(MessageFolder::scan(path("none"), &result));
    EXPECT_EQ(result.error, ENOENT);
}

TEST_F(MsgFolderTest, StagedCopyBecomesTheOneFileOfItsMessage) {
    writeFile("src/Welcome.wav", "RIFF new message");
    writeFile("MSGTELK/005.wav", "old");
    writeFile("MSGTELK/005.Wav", "older");
    writeFile("MSGTELK/006.WAV", "other");
    // Staging copies the source into the folder under a hidden name and reports its size; placing
    // it later gives it the message's name.
    const StagedMessage staged = stageMessageCopy(path("src/Welcome.wav"), path("MSGTELK"));
    ASSERT_TRUE(staged.result.ok);
    // "RIFF new message" is 16 bytes.
    EXPECT_EQ(staged.size, 16);
    EXPECT_EQ(entries("MSGTELK").size(), 4u) << "the copy waits under a hidden name";
    // Placing it as message 5 replaces both 005.wav and 005.Wav with a single 005.WAV, leaving 006
    // alone.
    ASSERT_TRUE(placeStagedMessage(staged, path("MSGTELK"), 5));
    EXPECT_EQ(entries("MSGTELK"), QStringList({"005.WAV", "006.WAV"}));
    EXPECT_EQ(readFile("MSGTELK/005.WAV"), "RIFF new message");
    // The source stays in place: staging copies, it does not move.
    EXPECT_EQ(readFile("src/Welcome.wav"), "RIFF new message");

    // A copy that is not wanted leaves nothing behind; a missing source stages nothing.
    const StagedMessage unwanted = stageMessageCopy(path("src/Welcome.wav"), path("MSGTELK"));
    // Discarding removes the hidden copy, so the listing is back to two files.
    discardStagedMessage(unwanted);
    EXPECT_EQ(entries("MSGTELK"), QStringList({"005.WAV", "006.WAV"}));
    const StagedMessage missing = stageMessageCopy(path("src/none.wav"), path("MSGTELK"));
    EXPECT_EQ(missing.result.error, ENOENT);
    EXPECT_EQ(entries("MSGTELK"), QStringList({"005.WAV", "006.WAV"}));
    // A FIFO picked as the source is no file: nothing is copied, and nothing waits for it.
    ASSERT_TRUE(kv::test::makeFifo(path("src/pipe.wav")));
    kv::test::FifoGuard guard({path("src/pipe.wav")});
    const StagedMessage pipe = stageMessageCopy(path("src/pipe.wav"), path("MSGTELK"));
    // The guard's stop must find the staging call not stuck opening the FIFO.
    EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
    EXPECT_FALSE(pipe.result.ok);
    // The source's kind is reported as Fifo, so the caller can tell why nothing was copied.
    EXPECT_EQ(pipe.sourceKind, kv::FileKind::Fifo);
    EXPECT_EQ(entries("MSGTELK"), QStringList({"005.WAV", "006.WAV"}));
}

// Deleting a number removes every case variant of it and nothing else; a number with no file
// reports ENOENT from both check and delete.
TEST_F(MsgFolderTest, DeletingAMessageRemovesEveryFileOfItsNumber) {
    writeFile("MSGTELK/005.wav", "a");
    writeFile("MSGTELK/005.WAV", "b");
    writeFile("MSGTELK/006.WAV", "c");
    EXPECT_TRUE(checkMessageFile(path("MSGTELK"), 5));
    ASSERT_TRUE(deleteMessageFiles(path("MSGTELK"), 5));
    EXPECT_EQ(entries("MSGTELK"), QStringList({"006.WAV"}));
    // 5 is gone after the delete, 7 never existed, and 0 has no file at all.
    for (int n : {5, 7, 0}) {
        EXPECT_EQ(checkMessageFile(path("MSGTELK"), n).error, ENOENT) << n;
        EXPECT_EQ(deleteMessageFiles(path("MSGTELK"), n).error, ENOENT) << n;
    }
    EXPECT_EQ(entries("MSGTELK"), QStringList({"006.WAV"}));
}
