// The list commands: Add, Delete, Find, Change title and Change description, with the number box
// and the text editor, and what a failed copy, delete or save leaves behind.
#include <QAction>
#include <cerrno>
#include <cstring>

#include "msg_folder_window_fixture.h"
#include "support/special_files.h"

namespace {

// The text the number box must show in both Add and Find; the Find test types 0, 128 and -3 and
// expects each to be asked again, so the box enforces the range the prompt names.
const QString kNumberPrompt = "Enter a message number (1..127)";
// The prompt of the Change description editor; the tests give it 51 characters, which are asked
// again, and 50, which are taken.
const QString kDescriptionPrompt = "Enter a description of the message file (max. 50 char.)";

}  // namespace

// Helpers over the window fixture: each test opens a folder, then drives one command through run,
// which scripts that command's dialogs and returns the records of what appeared.
class MsgListCommandsTest : public MsgFolderWindowTest {
  protected:
    // An open folder with the given index and files.
    void open(const QByteArray& index, const std::vector<std::pair<const char*, int>>& waves) {
        // Writes card/MSGTELK with the given index and files, then opens it through Open-create;
        // with an index present, no title editor is shown, so no further answers are needed.
        makeFolder(index, waves);
        openFolder(path("card"));
        ASSERT_TRUE(form_->folderOpen());
    }

    // Runs an action with scripted answers; gives what was shown.
    std::vector<DialogRecord> run(QAction* action, std::vector<DialogAnswer> answers) {
        // The script lasts only for this call, and answers are taken in the order the command
        // shows its dialogs.
        kv::ScriptedDialogs dialogs;
        for (DialogAnswer& a : answers)
            dialogs.answer(std::move(a));
        click(action);
        EXPECT_EQ(dialogs.pending(), 0u) << "every scripted answer used";
        EXPECT_EQ(dialogs.unanswered(), 0) << "no dialog left without an answer";
        return dialogs.shown();
    }

    // Add: the wave file chosen, then the numbers typed.
    std::vector<DialogRecord> add(const QString& source, std::vector<QString> numbers) {
        // The open-file dialog comes first and takes the source path; each later answer goes to
        // one showing of the number box, so a refused number needs another entry after it.
        std::vector<DialogAnswer> answers{DialogAnswer::ok(source)};
        for (const QString& n : numbers)
            answers.push_back(DialogAnswer::ok(n));
        return run(form_->AddMsg, std::move(answers));
    }

    int currentRow() const { return form_->Lista->currentRow(); }
};

TEST_F(MsgListCommandsTest, AddCopiesTheWaveAndKeepsTheListSorted) {
    open(";Spots\r\n", {});
    // Sources of 40, 7 and 3 bytes, so each copy and each size can be told apart; the upper-case
    // .WAV is still copied.
    writeFile("src/Welcome.wav", QByteArray(40, 'a'));
    writeFile("src/Platform two.wav", QByteArray(7, 'b'));
    writeFile("src/Close.WAV", QByteArray(3, 'c'));

    std::vector<DialogRecord> shown = add(path("src/Welcome.wav"), {"5"});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(shown[0].caption, "Open wave files");
    EXPECT_EQ(shown[0].filter, "wave files (*.wav)|*.wav");
    EXPECT_EQ(shown[0].owner, form_.get());
    EXPECT_EQ(shown[1].kind, DialogKind::InputBox);
    EXPECT_EQ(shown[1].caption, "Add message to list");
    EXPECT_EQ(shown[1].text, kNumberPrompt);
    EXPECT_EQ(shown[1].defaultText, "1");
    // An open empty list shows one empty row, and the first Add fills that row instead of adding a
    // second.
    EXPECT_EQ(grid(), GridRows({{"005", "Welcome.wav"}})) << "the empty row filled";

    add(path("src/Platform two.wav"), {"2"});
    EXPECT_EQ(currentRow(), 0);
    // A number already in the list is asked again, from "1" again.
    shown = add(path("src/Close.WAV"), {"5", "2", "9"});
    // One open-file dialog and three number boxes: 5 and 2 are refused because they are taken, and
    // 9 is accepted.
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(shown[i].defaultText, "1") << i;
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(
        grid(),
        GridRows({{"002", "Platform two.wav"}, {"005", "Welcome.wav"}, {"009", "Close.WAV"}}));
    // Each row is saved as a three-digit zero-padded number, the source file name as its
    // description, and the copied size in bytes, joined by | and ended by CRLF, in number order
    // after the ;title line.
    EXPECT_EQ(index(),
              ";Spots\r\n002|Platform two.wav|7\r\n005|Welcome.wav|40\r\n"
              "009|Close.WAV|3\r\n");
    // Copies are named by their number with an upper-case .WAV, whatever the source's name or
    // case; error.log is written when the folder is loaded.
    EXPECT_EQ(entries("card/MSGTELK"),
              QStringList({"002.WAV", "005.WAV", "009.WAV", "MSGLIST.TXT", "error.log"}));
    EXPECT_EQ(readFile("card/MSGTELK/005.WAV"), QByteArray(40, 'a'));
    EXPECT_EQ(msgFileSize[9], 3u);
}

TEST_F(MsgListCommandsTest, AddOverwritesAMessageFileThatHasNoRow) {
    // Both names stand for message 5 on the card: the copy replaces them with one 005.WAV.
    open(";Spots\r\n", {{"005.WAV", 99}, {"005.wav", 98}});
    // 130 characters plus .wav gives a 134-character name, longer than the description the list
    // keeps.
    const QString longName = QString(130, 'n') + ".wav";
    writeFile("src/" + longName, "RIFF");
    add(path("src/" + longName), {"5"});
    EXPECT_EQ(entries("card/MSGTELK"), QStringList({"005.WAV", "MSGLIST.TXT", "error.log"}));
    EXPECT_EQ(readFile("card/MSGTELK/005.WAV"), "RIFF");
    // A long file name is the description as far as the list holds one.
    EXPECT_EQ(grid(), GridRows({{"005", longName.left(119)}}));
    // The saved row uses the same 119-character cut, and the size 4, the length of RIFF.
    EXPECT_EQ(index(), ";Spots\r\n005|" + longName.left(119).toLatin1() + "|4\r\n");
}

TEST_F(MsgListCommandsTest, FailedAddLeavesTheFolderAndTheListAsTheyWere) {
    open(";Spots\r\n002|Intro|5\r\n", {{"002.WAV", 5}});
    writeFile("src/Welcome.wav", "RIFF");
    // A source that is no file is not copied: a FIFO would hold the window up, a device fill the
    // card.
    ASSERT_TRUE(kv::test::makeFifo(path("src/pipe.wav")));
    const QString device = kv::test::makeTestDevice(path("src"));
    ASSERT_FALSE(device.isEmpty());
    // The box for this case names a device, so the link is followed to its target before the
    // check.
    ASSERT_TRUE(kv::test::makeLink(path("src/zero.wav"), device));
    // Longer than the list's 32-bit size can say: refused before anything is copied (sparse,
    // so it costs no disk).
    ASSERT_TRUE(kv::test::makeSparseFile(path("src/huge.wav"), 0x100000001LL, "RIFF"));
    const QByteArray before = index();
    struct Case {
        const char* name;
        QString source;
        bool indexBlocked;  // MSGLIST.TXT cannot be replaced
        QString box;        // the "Errore" box's text
    };
    const QString list = path("card/MSGTELK/MSGLIST.TXT");
    // Each case answers with its source, the number 5 and OK to the single error box.
    const Case cases[] = {
        {"source gone", path("src/none.wav"), false,
         systemErrorText(ENOENT, "Could not read the file", path("src/none.wav"))},
        {"index not writable", path("src/Welcome.wav"), true,
         systemErrorText(EISDIR, "Could not save the message list", list)},
        {"source a FIFO", path("src/pipe.wav"), false,
         "Could not read the file\n" + path("src/pipe.wav") +
             "\nIt is a named pipe (FIFO), not a file."},
        {"source a link to a device", path("src/zero.wav"), false,
         "Could not read the file\n" + path("src/zero.wav") + "\nIt is a device, not a file."},
        {"source over 4 GiB", path("src/huge.wav"), false,
         "Could not add the file\n" + path("src/huge.wav") +
             "\nIt is larger than 4294967295 bytes, more than the message list can hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A guard over the FIFO for each case; stop() returning true is reported as the window
        // having blocked on it.
        kv::test::FifoGuard guard({path("src/pipe.wav")});
        // The index is moved aside and a non-empty directory put at its path, so saving fails with
        // EISDIR; it stays blocked for the later cases, whose boxes show they fail on the source
        // before any save.
        if (c.indexBlocked) {
            QFile::rename(path("card/MSGTELK/MSGLIST.TXT"), path("saved.txt"));
            QDir().mkpath(path("card/MSGTELK/MSGLIST.TXT/inside"));
        }
        const std::vector<DialogRecord> shown = run(
            form_->AddMsg, {DialogAnswer::ok(c.source), DialogAnswer::ok("5"), DialogAnswer::ok()});
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        ASSERT_EQ(shown.size(), 3u);
        expectBox(shown[2], c.box, "Errore", MsgButtons::Ok, MsgIcon::Information);
        EXPECT_EQ(shown[2].owner, nullptr);
        EXPECT_EQ(grid(), GridRows({{"002", "Intro"}}));
        EXPECT_EQ(msgFileSize[5], 0u);
        EXPECT_EQ(entries("card/MSGTELK"), QStringList({"002.WAV", "MSGLIST.TXT", "error.log"}))
            << "no copy, whole or half";
    }
    // Removes the blocking directory and puts the moved index back before comparing it with the
    // bytes read at the start.
    QDir(path("card/MSGTELK/MSGLIST.TXT")).removeRecursively();
    QFile::rename(path("saved.txt"), path("card/MSGTELK/MSGLIST.TXT"));
    EXPECT_EQ(index(), before);
}

TEST_F(MsgListCommandsTest, NumberBoxAsksAgainOutsideTheRangeAndStopsOnNoInteger) {
    // Two rows, 002 at row 0 and 007 at row 1, so a found 7 moves the selection and a found 2
    // leaves it in place.
    open(";Spots\r\n002|Intro|5\r\n007|Seven|5\r\n", {{"002.WAV", 5}, {"007.WAV", 5}});
    struct Case {
        const char* name;
        std::vector<QString> typed;
        int asked;      // number boxes shown
        int selected;   // row selected at the end
        bool errorBox;  // the conversion error
    };
    // Out-of-range and unknown numbers bring the box back; text that is not an integer shows the
    // conversion error and ends Find with the selection where it was.
    const Case cases[] = {
        {"0, 128 and -3 asked again, then 7", {"0", "128", "-3", "7"}, 4, 1, false},
        {"not in the list asked again", {"5", "2"}, 2, 0, false},
        {"not an integer", {"abc"}, 1, 0, true},
        {"blank", {""}, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_->Lista->selectRow(0);
        std::vector<DialogAnswer> answers;
        for (const QString& t : c.typed)
            answers.push_back(DialogAnswer::ok(t));
        if (c.errorBox)
            answers.push_back(DialogAnswer::ok());
        const std::vector<DialogRecord> shown = run(form_->FileFnd, std::move(answers));
        // A true errorBox counts as one more record, e.g. abc gives one number box plus the error
        // box.
        ASSERT_EQ(shown.size(), std::size_t(c.asked + c.errorBox));
        for (int i = 0; i < c.asked; ++i) {
            EXPECT_EQ(shown[i].caption, "Find message in list") << i;
            EXPECT_EQ(shown[i].defaultText, "1") << i;
        }
        if (c.errorBox)
            expectBox(shown.back(), "'" + c.typed.back() + "' is not a valid integer value",
                      QCoreApplication::applicationName(), MsgButtons::Ok, MsgIcon::Error);
        EXPECT_EQ(currentRow(), c.selected);
        EXPECT_EQ(form_->Lista->selectedItems().size(), 2) << "across both columns";
    }
    // A text that is no integer ends Add with no change.
    writeFile("src/x.wav", "x");
    run(form_->AddMsg,
        {DialogAnswer::ok(path("src/x.wav")), DialogAnswer::ok("x7"), DialogAnswer::ok()});
    EXPECT_EQ(grid(), GridRows({{"002", "Intro"}, {"007", "Seven"}}));
    EXPECT_EQ(entries("card/MSGTELK"),
              QStringList({"002.WAV", "007.WAV", "MSGLIST.TXT", "error.log"}));
}

TEST_F(MsgListCommandsTest, EmptyListRefusesFindAndChangeDescription) {
    open(";Spots\r\n", {});
    for (QAction* action : {form_->FileFnd, form_->ChgFile}) {
        SCOPED_TRACE(action->objectName().toStdString());
        const std::vector<DialogRecord> shown = run(action, {DialogAnswer::ok()});
        ASSERT_EQ(shown.size(), 1u);
        // Both commands show the same box, captioned Find file with OK and Cancel, and do nothing
        // more.
        expectBox(shown[0], "LIST IS EMPTY", "Find file", MsgButtons::OkCancel, MsgIcon::None);
        EXPECT_EQ(shown[0].owner, form_.get());
    }
    EXPECT_EQ(index(), ";Spots\r\n");
}

TEST_F(MsgListCommandsTest, DeleteRemovesTheFilesAndTheRowOnlyWhenConfirmed) {
    open(";Spots\r\n002|Intro|5\r\n005|Welcome|3\r\n", {{"002.WAV", 5}, {"005.WAV", 3}});
    // A second name for message 5 that differs only in case; the confirmed delete removes it
    // together with 005.WAV.
    writeFile("card/MSGTELK/005.wav", "other case");  // the same message on the card
    form_->Lista->selectRow(1);
    std::vector<DialogRecord> shown = run(form_->DeleteMsg, {DialogAnswer::cancel()});
    ASSERT_EQ(shown.size(), 1u);
    expectBox(shown[0], "ARE YOU SURE ?", "Remove file from Message List", MsgButtons::OkCancel,
              MsgIcon::Warning);
    EXPECT_EQ(shown[0].owner, form_.get());
    EXPECT_EQ(grid().size(), 2u);

    form_->Lista->selectRow(1);
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::cancel());
        // Ctrl+X reaches the same confirmation as the Delete action; the single record is that
        // box, and Cancel again keeps both rows.
        press(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
    EXPECT_EQ(grid().size(), 2u);

    form_->Lista->selectRow(1);
    // Once confirmed, the row, its index line, both files and the recorded size go, and the
    // selection moves to row 0.
    shown = run(form_->DeleteMsg, {DialogAnswer::ok()});
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(grid(), GridRows({{"002", "Intro"}}));
    EXPECT_EQ(index(), ";Spots\r\n002|Intro|5\r\n");
    EXPECT_EQ(entries("card/MSGTELK"), QStringList({"002.WAV", "MSGLIST.TXT", "error.log"}));
    EXPECT_EQ(msgFileSize[5], 0u);
    EXPECT_EQ(currentRow(), 0);

    // The last row: the list is then empty; Delete on an empty list finds no file to delete.
    run(form_->DeleteMsg, {DialogAnswer::ok()});
    EXPECT_EQ(grid(), GridRows({{"", ""}}));
    EXPECT_EQ(index(), ";Spots\r\n");
    // Delete on an empty list still asks, then tries a file named from an empty number, .WAV, and
    // reports ENOENT, so two answers are needed.
    shown = run(form_->DeleteMsg, {DialogAnswer::ok(), DialogAnswer::ok()});
    ASSERT_EQ(shown.size(), 2u);
    expectSystemError(shown[1], ENOENT, "Could not delete the file", path("card/MSGTELK/.WAV"));
    EXPECT_EQ(entries("card/MSGTELK"), QStringList({"MSGLIST.TXT", "error.log"}));
}

TEST_F(MsgListCommandsTest, FailedDeleteKeepsTheRowAndTheFile) {
    open(";Spots\r\n002|Intro|5\r\n005|Welcome|3\r\n", {{"002.WAV", 5}, {"005.WAV", 3}});
    const QByteArray before = index();
    // The file is gone from under the list.
    QFile::remove(path("card/MSGTELK/005.WAV"));
    form_->Lista->selectRow(1);
    // The delete fails with ENOENT on the missing file, and neither the row nor the saved index
    // changes.
    std::vector<DialogRecord> shown =
        run(form_->DeleteMsg, {DialogAnswer::ok(), DialogAnswer::ok()});
    ASSERT_EQ(shown.size(), 2u);
    expectSystemError(shown[1], ENOENT, "Could not delete the file", path("card/MSGTELK/005.WAV"));
    EXPECT_EQ(grid().size(), 2u);
    EXPECT_EQ(index(), before);

    // The index cannot be saved: the file stays too.
    QFile::rename(path("card/MSGTELK/MSGLIST.TXT"), path("saved.txt"));
    QDir().mkpath(path("card/MSGTELK/MSGLIST.TXT/inside"));
    // Row 0's file exists, so only the save fails; its row, its file and its recorded size of 5
    // all stay.
    form_->Lista->selectRow(0);
    shown = run(form_->DeleteMsg, {DialogAnswer::ok(), DialogAnswer::ok()});
    ASSERT_EQ(shown.size(), 2u);
    expectSystemError(shown[1], EISDIR, "Could not save the message list",
                      path("card/MSGTELK/MSGLIST.TXT"));
    EXPECT_EQ(grid().size(), 2u);
    EXPECT_TRUE(QFile::exists(path("card/MSGTELK/002.WAV")));
    EXPECT_EQ(msgFileSize[2], 5u);
}

TEST_F(MsgListCommandsTest, TitleAndDescriptionEditorsKeepTheirLimits) {
    open(";Spots\r\n002|Intro|5\r\n005|Welcome|3\r\n", {{"002.WAV", 5}, {"005.WAV", 3}});
    // A title of 101 characters is asked again from the title it started with.
    std::vector<DialogRecord> shown = run(form_->ChgTitle, {DialogAnswer::ok(QString(101, 't')),
                                                            DialogAnswer::ok(QString(100, 't'))});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].defaultText, "Spots");
    EXPECT_EQ(shown[1].defaultText, "Spots");
    EXPECT_EQ(form_->Edit2->text(), QString(100, 't'));
    EXPECT_TRUE(index().startsWith(";" + QByteArray(100, 't') + "\r\n"));
    run(form_->ChgTitle, {DialogAnswer::cancel()});
    EXPECT_EQ(form_->Edit2->text(), QString(100, 't'));

    // The description of the current row: 50 characters are taken, 51 asked again.
    form_->Lista->selectRow(1);
    shown = run(form_->ChgFile,
                {DialogAnswer::ok(QString(51, 'd')), DialogAnswer::ok(QString(50, 'd'))});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Edit text box");
    EXPECT_EQ(shown[0].text, kDescriptionPrompt);
    // Both showings start from the row's description, Welcome, not from the refused text.
    EXPECT_EQ(shown[0].defaultText, "Welcome");
    EXPECT_EQ(shown[1].defaultText, "Welcome");
    EXPECT_EQ(grid()[1].second, QString(50, 'd'));
    EXPECT_EQ(currentRow(), 1);
    // A "|" would split the row in the index.
    run(form_->ChgFile, {DialogAnswer::ok("Promo | new")});
    // The | in the typed text is stored as ?, both in the table and in the saved row, whose size 3
    // is kept.
    EXPECT_EQ(grid()[1].second, "Promo ? new");
    EXPECT_EQ(index(), ";" + QByteArray(100, 't') + "\r\n002|Intro|5\r\n005|Promo ? new|3\r\n");
}

TEST_F(MsgListCommandsTest, LongDescriptionFromAddStaysUntilShortened) {
    open(";Spots\r\n", {});
    // 64 characters counting .wav, over the editor's 50 but under the 119 the list holds, so Add
    // keeps the whole name.
    const QString name = QString(60, 'w') + ".wav";
    writeFile("src/" + name, "RIFF");
    add(path("src/" + name), {"3"});
    run(form_->ChgFile, {DialogAnswer::cancel()});
    EXPECT_EQ(grid()[0].second, name);
    // OK without shortening it: asked again, still from the long text.
    const std::vector<DialogRecord> shown =
        run(form_->ChgFile, {DialogAnswer::ok(name), DialogAnswer::cancel()});
    ASSERT_EQ(shown.size(), 2u);
    // The second showing starts from the unchanged long name, and the final Cancel keeps it.
    EXPECT_EQ(shown[1].defaultText, name);
    EXPECT_EQ(grid()[0].second, name);
}

TEST_F(MsgListCommandsTest, FailedSaveKeepsTheTitle) {
    open(";Spots\r\n", {});
    // The index is replaced by a non-empty directory, so the save after the new title fails with
    // EISDIR, and the title shown stays Spots.
    QFile::remove(path("card/MSGTELK/MSGLIST.TXT"));
    QDir().mkpath(path("card/MSGTELK/MSGLIST.TXT/inside"));
    const std::vector<DialogRecord> shown =
        run(form_->ChgTitle, {DialogAnswer::ok("New"), DialogAnswer::ok()});
    ASSERT_EQ(shown.size(), 2u);
    expectSystemError(shown[1], EISDIR, "Could not save the message list",
                      path("card/MSGTELK/MSGLIST.TXT"));
    EXPECT_EQ(form_->Edit2->text(), "Spots");
}
