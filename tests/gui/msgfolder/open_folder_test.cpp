// Open-create: the folder choice, a new index, the load with its report and the corrected save,
// and Close.
#include <QAction>
#include <cerrno>
#include <cstring>

#include "msg_folder_window_fixture.h"

namespace {

// The caption shared by the boxes after a load with problems: the log question, the opener's
// status and the save question.
const QString kLoadCaption = "Error loading message folder.";
// The title editor's prompt for a new index; 101 characters are asked again, and 100 are taken.
const QString kTitlePrompt = "Enter a title for the message list (max.100 char.)";

}  // namespace

TEST_F(MsgFolderWindowTest, OpeningAFolderWithoutIndexAsksForItsTitle) {
    struct Case {
        const char* name;
        std::vector<DialogAnswer> answers;
        QByteArray index;
        int editorShown;
    };
    const Case cases[] = {
        {"cancel keeps Unknown description",
         {DialogAnswer::cancel()},
         ";Unknown description\r\n",
         1},
        {"typed title", {DialogAnswer::ok("Platform 1")}, ";Platform 1\r\n", 1},
        {"empty title", {DialogAnswer::ok("")}, ";\r\n", 1},
        {"101 characters asked again",
         {DialogAnswer::ok(QString(101, 'x')), DialogAnswer::ok(QString(100, 'y'))},
         ";" + QByteArray(100, 'y') + "\r\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, with card emptied, so every case opens a folder with no
        // MSGTELK and no index.
        form_ = std::make_unique<TSDIAppForm>();
        form_->show();
        QDir(path("card")).removeRecursively();
        QDir().mkpath(path("card"));
        const std::vector<DialogRecord> shown = openFolder(path("card"), c.answers);
        ASSERT_EQ(shown.size(), 1u + c.editorShown) << "no box after a load without problems";
        EXPECT_EQ(shown[0].kind, DialogKind::Folder);
        EXPECT_EQ(shown[0].caption, "Message list folder");
        EXPECT_EQ(shown[0].owner, form_.get());
        for (int i = 1; i <= c.editorShown; ++i) {
            EXPECT_EQ(shown[i].kind, DialogKind::InputBox);
            EXPECT_EQ(shown[i].caption, "Edit text box");
            EXPECT_EQ(shown[i].text, kTitlePrompt);
            // Every showing, including the one after a refused 101-character title, starts from
            // Unknown description.
            EXPECT_EQ(shown[i].defaultText, "Unknown description");
        }
        // The new index is just the ;title line; Cancel saves the default title.
        EXPECT_EQ(index(), c.index);
        // Edit2 shows the index line without its leading ; and trailing CRLF, e.g. ;Platform 1
        // plus CRLF gives Platform 1.
        EXPECT_EQ(form_->Edit2->text(), QString::fromLatin1(c.index.mid(1).chopped(2)));
        // A clean load leaves two CRLF-ended lines in error.log; the problem load below leaves
        // seven.
        EXPECT_EQ(readFile("card/MSGTELK/error.log").count("\r\n"), 2);
        EXPECT_EQ(msgFolderPath, path("card/MSGTELK"));
        EXPECT_EQ(msgListPath, path("card/MSGTELK/MSGLIST.TXT"));
        EXPECT_EQ(form_->StatusPanel1->text(), "Message folder: " + path("card/MSGTELK"));
        EXPECT_TRUE(form_->Lista->isVisible());
        EXPECT_EQ(grid(), GridRows({{"", ""}})) << "an empty list shows one empty row";
        // Open-create is off while a folder is open, and the six list commands are on.
        EXPECT_FALSE(form_->MsgFolder->isEnabled());
        for (QAction* a : {form_->CloseFolder, form_->AddMsg, form_->DeleteMsg, form_->ChgTitle,
                           form_->FileFnd, form_->ChgFile})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    }
}

TEST_F(MsgFolderWindowTest, FolderChoiceSettlesMsgtelkOrShowsWhyNot) {
    // Two folders that differ only in case: MSGTELK is used as it is, while msgtelk gets its own
    // MSGTELK made inside.
    QDir().mkpath(path("MSGTELK"));
    QDir().mkpath(path("msgtelk"));
    // A file named MSGTELK, so making the folder there fails with EEXIST.
    writeFile("blocked/MSGTELK", "a file");
    struct Case {
        const char* name;
        QString chosen;
        const char* folder;  // nullptr: no folder opens
        int error;
        const char* action = nullptr;  // what the box says could not be done
        QString failed = {};           // with which folder
    };
    // 1990 characters under the temporary folder, too long once /MSGTELK is added, so opening
    // fails with ENAMETOOLONG.
    const QString tooLong = path(QString(1990, 'a'));
    const Case cases[] = {
        {"cancelled browser", QString(), nullptr, 0},
        {"folder named MSGTELK", path("MSGTELK"), "MSGTELK", 0},
        {"other case: MSGTELK made inside", path("msgtelk"), "msgtelk/MSGTELK", 0},
        {"MSGTELK made in a plain folder", path("card") + "/", "card/MSGTELK", 0},
        {"MSGTELK is a file", path("blocked"), nullptr, EEXIST, "Could not create the folder",
         path("blocked/MSGTELK")},
        {"path too long", tooLong, nullptr, ENAMETOOLONG, "Could not open the folder",
         tooLong + "/MSGTELK"},
    };
    // card exists but holds no MSGTELK until the trailing-slash case makes one.
    QDir().mkpath(path("card"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_ = std::make_unique<TSDIAppForm>();
        form_->show();
        kv::ScriptedDialogs dialogs;
        dialogs.answer(c.chosen.isEmpty() ? DialogAnswer::cancel() : DialogAnswer::ok(c.chosen));
        dialogs.answer(DialogAnswer::cancel());  // the title editor of a new index
        click(form_->MsgFolder);
        EXPECT_EQ(form_->folderOpen(), c.folder != nullptr);
        if (c.folder != nullptr) {
            EXPECT_EQ(msgFolderPath, path(c.folder));
            EXPECT_TRUE(QFileInfo(path(c.folder)).isDir());
            EXPECT_TRUE(QFile::exists(path(c.folder) + "/MSGLIST.TXT"));
            // The browser, then the title editor, since each folder opened here has no index yet.
            ASSERT_EQ(dialogs.shown().size(), 2u);
        } else if (c.error != 0) {
            // The browser and the error box, after which the window stays as it is with no folder
            // open.
            ASSERT_EQ(dialogs.shown().size(), 2u);
            expectSystemError(dialogs.shown()[1], c.error, c.action, c.failed);
            EXPECT_EQ(form_->StatusPanel1->text(), "Message folder: not selected");
            EXPECT_TRUE(form_->MsgFolder->isEnabled());
            EXPECT_FALSE(form_->Lista->isVisible());
        } else {
            EXPECT_EQ(dialogs.shown().size(), 1u);
        }
    }
    // The failed cases create nothing on disk, and choosing MSGTELK itself nests no second
    // MSGTELK.
    EXPECT_FALSE(QFile::exists(tooLong));
    EXPECT_FALSE(QFile::exists(path("MSGTELK/MSGTELK")));
}

TEST_F(MsgFolderWindowTest, ProblemsOfferTheLogAndACorrectedSave) {
    // Lines with problems: 7 written without padding, 005 with no description or size, 006 with no
    // file on the card, and 007 with a size of 99 against its 1000-byte 007.wav.
    const QByteArray problems = ";Spots\r\n7|Welcome|1000\r\n005\r\n006|Gone|1\r\n007|B|99\r\n";
    // What the load makes of them: 005 with the default description and its file's 12 bytes, and
    // 007 keeping B with its file's 1000 bytes; the 7 and 006 lines are dropped.
    const QByteArray corrected = ";Spots\r\n005|Unknown description|12\r\n007|B|1000\r\n";
    struct Case {
        const char* name;
        bool opener;
        std::vector<DialogAnswer> answers;
        bool logOpened;
        bool systemError;  // the opener could not be started
        bool saved;
        int openerExit = 0;  // its status: 3 when it finds no viewer for the log
    };
    const Case cases[] = {
        {"open the log and save",
         true,
         {DialogAnswer::ok(), DialogAnswer::ok()},
         true,
         false,
         true},
        {"neither", true, {DialogAnswer::cancel(), DialogAnswer::cancel()}, false, false, false},
        {"no opener on PATH",
         false,
         {DialogAnswer::ok(), DialogAnswer::ok(), DialogAnswer::cancel()},
         false,
         true,
         false},
        {"the opener finds no viewer",
         true,
         {DialogAnswer::ok(), DialogAnswer::ok(), DialogAnswer::cancel()},
         true,
         false,
         false,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form_ = std::make_unique<TSDIAppForm>();
        form_->show();
        // The fake opener's markers are cleared, so each case sees only its own run.
        QFile::remove(path("opened"));
        QFile::remove(path("finished"));
        // The problem index is rewritten for each case, since an earlier case may have saved the
        // corrected one.
        makeFolder(problems, {{"005.WAV", 12}, {"007.wav", 1000}});
        if (!c.opener)
            removeOpener();
        else
            installOpener(c.openerExit);
        const std::vector<DialogRecord> shown = openFolder(path("card"), c.answers);
        // The default opener is put back before the next case.
        installOpener();

        // One more box comes between the log question and the save question when the opener could
        // not start or ended with a nonzero status.
        const bool told = c.systemError || c.openerExit != 0;
        // Folder browser, log question, that optional box and the save question: three or four
        // records.
        ASSERT_EQ(shown.size(), 3u + told);
        expectBox(shown[1], "Errors found: open the error log?", kLoadCaption, MsgButtons::OkCancel,
                  MsgIcon::Warning);
        EXPECT_EQ(shown[1].owner, form_.get());
        if (c.systemError)
            expectSystemError(shown[2], ENOENT, "Could not start xdg-open to show the error log",
                              path("card/MSGTELK/error.log"));
        if (c.openerExit != 0) {
            // Where the log is, for the user to open it some other way.
            expectBox(shown[2],
                      "The error log could not be shown: xdg-open ended with status 3.\nThe log "
                      "is the file\n" +
                          path("card/MSGTELK/error.log"),
                      kLoadCaption, MsgButtons::Ok, MsgIcon::Warning);
            EXPECT_EQ(shown[2].owner, form_.get());
        }
        expectBox(shown.back(), "Save the list with the corrections?", kLoadCaption,
                  MsgButtons::OkCancel, MsgIcon::Warning);
        EXPECT_EQ(shown.back().owner, form_.get());

        // The opener received the log's path as its only argument, and nothing when the log was
        // declined or the opener was missing.
        EXPECT_EQ(readFile("opened"),
                  c.logOpened ? QFile::encodeName(path("card/MSGTELK/error.log")) + "\n" : "");
        // The compiler went on only once the opener had ended.
        EXPECT_EQ(QFile::exists(path("finished")), c.logOpened);
        // The corrected list is written only when the save question is answered OK.
        EXPECT_EQ(index(), c.saved ? corrected : problems);
        // The table shows the corrected rows whether or not they were saved.
        EXPECT_EQ(grid(), GridRows({{"005", "Unknown description"}, {"007", "B"}}));
        EXPECT_EQ(msgFileSize[7], 1000u);
        EXPECT_EQ(readFile("card/MSGTELK/error.log").count("\r\n"), 7);
        EXPECT_TRUE(form_->Lista->isVisible());
    }
}

TEST_F(MsgFolderWindowTest, CloseEmptiesTheWindowAndTouchesNoFile) {
    makeFolder(";Spots\r\n005|A|12\r\n", {{"005.WAV", 12}});
    openFolder(path("card"));
    const QStringList files = entries("card/MSGTELK");
    // Ctrl+C closes the folder; the file list taken just before shows that Close writes nothing.
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(form_->folderOpen());
    EXPECT_TRUE(form_->Edit2->text().isEmpty());
    EXPECT_FALSE(form_->Lista->isVisible());
    EXPECT_EQ(grid(), GridRows({{"", ""}}));
    EXPECT_EQ(form_->StatusPanel1->text(), "Message folder: not selected");
    EXPECT_TRUE(form_->MsgFolder->isEnabled());
    for (QAction* a : {form_->CloseFolder, form_->AddMsg, form_->DeleteMsg, form_->ChgTitle,
                       form_->FileFnd, form_->ChgFile})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(entries("card/MSGTELK"), files);
    EXPECT_EQ(index(), ";Spots\r\n005|A|12\r\n");
    EXPECT_EQ(msgFolderPath, path("card/MSGTELK")) << "kept after Close";
    EXPECT_EQ(msgFileSize[5], 12u);

    // Another folder opens after Close.
    writeFile("other/MSGTELK/MSGLIST.TXT", ";Other\r\n");
    // This folder has an index, so no title editor is shown and openFolder needs no answers.
    openFolder(path("other"));
    EXPECT_EQ(form_->Edit2->text(), "Other");
}
