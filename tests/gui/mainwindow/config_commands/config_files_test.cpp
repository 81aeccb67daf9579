// Config > Save and Open: the dialogs, the ".cfi" name rule, the bytes moved, the origin state
// they leave, and what a failed or cancelled file command leaves alone.
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <functional>

#include "config_commands_fixture.h"
#include "data/config_file.h"
#include "support/special_files.h"

namespace {

QString systemText(int errnum) {
    return QString::fromLocal8Bit(std::strerror(errnum));
}

}  // namespace

TEST(ConfigSaveName, CfiIsAddedOnlyWhenTheFileNameHasNoDot) {
    struct Case {
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {
        {"site", "site.cfi"},
        {"site.old", "site.old"},
        {"site.cfi", "site.cfi"},
        {"site.", "site."},                          // a "." with nothing after it is an extension
        {"/data/v1.2/site", "/data/v1.2/site.cfi"},  // a dot in a folder does not count
        {"/data/v1.2/site.CFI", "/data/v1.2/site.CFI"},
        {"/data/.hidden", "/data/.hidden"},
        {"my:site", "my:site.cfi"},  // ":" and "\" are ordinary characters of a name here
        {"a.b:c", "a.b:c"},
        {"dir\\site", "dir\\site.cfi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(configSaveName(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.saved));
    }
}

TEST_F(ConfigCommandsTest, DialogsShowTheirTitlesFiltersAndFolder) {
    startWithData();
    const auto save = runWith(form_->Save1, kv::DialogAnswer::cancel());
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(save[0].kind, kv::DialogKind::SaveFile);
    EXPECT_EQ(save[0].owner, form_.get());
    EXPECT_EQ(save[0].caption, "Save current configuration to file");
    EXPECT_EQ(save[0].filter, "Configuration files (*.cfi)|*.cfi|All Files (*.*)|*.*");
    EXPECT_EQ(save[0].initialDir, ".");
    EXPECT_EQ(save[0].defaultExt, "");  // the command adds ".cfi" itself

    const auto open = runWith(form_->Open1, kv::DialogAnswer::cancel());
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].kind, kv::DialogKind::OpenFile);
    EXPECT_EQ(open[0].owner, form_.get());
    EXPECT_EQ(open[0].caption, "Load configuration from file");
    EXPECT_EQ(open[0].filter, "Configuration files (*.cfi)|*.cfi|All files (*.*)|*.*");
    EXPECT_EQ(open[0].defaultExt, "");
}

TEST_F(ConfigCommandsTest, SaveWritesTheWholeImageUnderTheRuleName) {
    startWithData();
    ConfigImage.bytes = patternImage(1);
    const QByteArray expected = pattern(1, qsizetype(kConfigImageSize));
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {{"site", "site.cfi"}, {"site.old", "site.old"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(saveAs(path(c.chosen)).size(), 1u);  // no message of its own
        EXPECT_EQ(readFile(c.written), expected);
    }
    EXPECT_EQ(folderEntries().filter("site"), QStringList({"site.cfi", "site.old"}));

    // Saving again replaces the file's contents: it is no longer what it was.
    writeFile("over.cfi", pattern(2, 40000));
    saveAs(path("over.cfi"));
    EXPECT_EQ(readFile("over.cfi"), expected);
    EXPECT_EQ(ConfigImage.bytes, patternImage(1));  // the image itself is untouched
}

TEST_F(ConfigCommandsTest, OpenReplacesOnlyTheBytesTheFileHolds) {
    struct Case {
        qsizetype fileSize;
        std::size_t replaced;
    };
    const Case cases[] = {
        {100, 100},
        {0, 0},
        {qsizetype(kConfigImageSize) - 1, kConfigImageSize - 1},
        {qsizetype(kConfigImageSize), kConfigImageSize},
        {qsizetype(kConfigImageSize) + 5000, kConfigImageSize},  // the first 32768 bytes
    };
    startWithData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileSize);
        const ImageBytes before = patternImage(3);
        ConfigImage.bytes = before;
        ConfigOrigin = coMaster;
        ConfigModified = 1;
        const QByteArray file = pattern(4, c.fileSize);
        writeFile("in.cfi", file);

        EXPECT_EQ(open(path("in.cfi")).size(), 1u);

        ImageBytes expected = before;
        std::copy_n(file.begin(), c.replaced, expected.begin());
        EXPECT_EQ(ConfigImage.bytes, expected);
        EXPECT_EQ(ConfigOrigin.load(), coFile);
        EXPECT_EQ(ConfigModified.load(), 0);
        EXPECT_EQ(ConfigFileName, path("in.cfi"));
        EXPECT_EQ(form_->statusPanelText(3), "Configuration from File");
        EXPECT_EQ(readFile("in.cfi"), file);  // read, never written
    }
}

// Every command of the Config menu that writes the origin state, one after another, with the
// state and the status text each leaves.
TEST_F(ConfigCommandsTest, CommandsWriteTheOriginStateAndShowIt) {
    startWithData();
    const QString a = path("a.cfi");
    const QString b = path("b.cfi");
    struct Step {
        const char* what;
        std::function<void()> run;
        OriginState after;
    };
    const Step steps[] = {
        {"start-up", [] {}, {coDefault, 0, 0, 0, "", "DEFAULT Configuration of Master 0"}},
        {"Load Default > Master 4",
         [&] { form_->MasterItems[4]->trigger(); },
         {coDefault, 0, 4, 0, "", "DEFAULT Configuration of Master 4"}},
        {"edit",
         [&] { markModified(); },
         {coDefault, 1, 4, 0, "", "DEFAULT Configuration of Master 4 - MODIFIED"}},
        {"save a default",
         [&] { saveAs(a); },
         {coDefault, 1, 4, 0, "", "DEFAULT Configuration of Master 4 - MODIFIED"}},
        {"open a", [&] { open(a); }, {coFile, 0, 4, 0, a, "Configuration from File"}},
        {"edit",
         [&] { markModified(); },
         {coFile, 1, 4, 0, a, "Configuration from File - MODIFIED"}},
        {"save under another name",
         [&] { saveAs(path("b")); },
         {coFile, 1, 4, 0, a, "Configuration from File - MODIFIED"}},
        {"save under the name with other letter case",
         [&] { saveAs(path("A.cfi")); },
         {coFile, 1, 4, 0, a, "Configuration from File - MODIFIED"}},
        {"save under the opened name, .cfi added",
         [&] { saveAs(path("a")); },
         {coFile, 0, 4, 0, a, "Configuration from File"}},
        {"open b", [&] { open(b); }, {coFile, 0, 4, 0, b, "Configuration from File"}},
        {"an upload from master 2 with the chime on, then an edit",
         [&] {
             ConfigOrigin = coMaster;
             ConfigMasterAddress = 0x82;
             markModified();
         },
         {coMaster, 1, 4, 0x82, b, "Configuration from Master 2 - MODIFIED"}},
        {"save an uploaded configuration, even under the opened name",
         [&] { saveAs(b); },
         {coMaster, 1, 4, 0x82, b, "Configuration from Master 2 - MODIFIED"}},
        {"Load Default > Master 2",
         [&] { form_->MasterItems[2]->trigger(); },
         {coDefault, 0, 2, 0x82, b, "DEFAULT Configuration of Master 2"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(state(), step.after);
    }
}

TEST_F(ConfigCommandsTest, CancelledDialogsChangeNothing) {
    startWithData();
    writeFile("kept.cfi", pattern(5, 100));
    ConfigImage.bytes = patternImage(6);
    ConfigOrigin = coFile;
    ConfigFileName = path("kept.cfi");
    markModified();
    const OriginState before = state();
    const QStringList files = folderEntries();
    for (QAction* item : {form_->Save1, form_->Open1}) {
        SCOPED_TRACE(item->objectName().toStdString());
        // Cancel, and OK with no name, are both a cancel.
        for (const kv::DialogAnswer& answer :
             {kv::DialogAnswer::cancel(), kv::DialogAnswer::ok()}) {
            EXPECT_EQ(runWith(item, answer).size(), 1u);
            EXPECT_EQ(state(), before);
            EXPECT_EQ(ConfigImage.bytes, patternImage(6));
            EXPECT_EQ(folderEntries(), files);
            EXPECT_EQ(readFile("kept.cfi"), pattern(5, 100));
        }
    }
}

// A file that cannot be written or read: the "Errore" box says what could not be done and with
// which file, above the system's text, or for a name that is no file (a directory, a FIFO, a
// device) a text that says what it is; the image, its origin state and any old file as they
// were. Nothing waits on a FIFO.
TEST_F(ConfigCommandsTest, FailedSaveOrOpenSaysWhatFailedAndChangesNothing) {
    // One byte longer than a folder entry's name may be.
    const QString longName = QString(252, QLatin1Char('n')) + ".cfi";
    struct Case {
        const char* what;
        bool save;
        QString chosen;
        int error;
        const char* is = nullptr;  // what the name is, when it is no file
        QString named = {};        // the file the box names, when not the one chosen
    };
    const Case cases[] = {
        {"save into a missing folder", true, path("missing/site"), ENOENT, nullptr,
         path("missing/site.cfi")},
        {"save over a folder", true, path("folder.cfi"), EISDIR},
        {"save under a name too long", true, path(longName), ENAMETOOLONG},
        {"save below a file", true, path("old.cfi/x.cfi"), ENOTDIR},
        {"open a missing file", false, path("missing.cfi"), ENOENT},
        {"open below a file", false, path("old.cfi/x.cfi"), ENOTDIR},
        {"open a folder", false, path("folder.cfi"), 0, "a directory"},
        {"open a FIFO", false, path("pipe.cfi"), 0, "a named pipe (FIFO)"},
        {"open a link to a device", false, path("device.cfi"), 0, "a device"},
    };
    startWithData();
    writeFile("old.cfi", pattern(7, 500));
    writeFile("folder.cfi/inside", pattern(8, 10));
    ASSERT_TRUE(kv::test::makeFifo(path("pipe.cfi")));
    const QString device = kv::test::makeTestDevice(path("."));
    ASSERT_FALSE(device.isEmpty());
    ASSERT_TRUE(kv::test::makeLink(path("device.cfi"), device));
    ConfigImage.bytes = patternImage(9);
    ConfigOrigin = coFile;
    ConfigFileName = path("old.cfi");
    markModified();
    const OriginState before = state();
    const QStringList files = folderEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::test::FifoGuard guard({path("pipe.cfi")});
        const auto shown = c.save ? saveAs(c.chosen) : open(c.chosen);
        EXPECT_FALSE(guard.stop()) << "blocked on the FIFO";
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].kind, kv::DialogKind::MessageBox);
        EXPECT_EQ(shown[1].caption, "Errore");
        const QString action = c.save ? "Could not save the configuration file"
                                      : "Could not read the configuration file";
        EXPECT_EQ(shown[1].text,
                  action + "\n" + (c.named.isEmpty() ? c.chosen : c.named) + "\n" +
                      (c.is ? QString("It is ") + c.is + ", not a file." : systemText(c.error)));
        EXPECT_EQ(state(), before);
        EXPECT_EQ(ConfigImage.bytes, patternImage(9));
        EXPECT_EQ(folderEntries(), files);  // no new file, nothing left behind
        EXPECT_EQ(readFile("old.cfi"), pattern(7, 500));
        EXPECT_EQ(readFile("folder.cfi/inside"), pattern(8, 10));
        EXPECT_TRUE(kv::test::isFifo(path("pipe.cfi")));
    }
}
