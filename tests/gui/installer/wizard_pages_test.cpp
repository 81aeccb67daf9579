// The wizard's pages: navigation, the agreement's forward button, the folder controls, the
// folder choice, the summary, and the version values read from the manager's executable.
#include <sys/stat.h>
#include <unistd.h>

#include <QDirIterator>
#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>

#include "elf_image.h"
#include "installer/manager_files.h"
#include "installer_fixture.h"
#include "platform/core/version_block_builder.h"

namespace {

using kv::DialogAnswer;
using kv::DialogKind;
using kv::ScriptedDialogs;

// Wraps the image that kvtest::makeElf builds from the named sections into a QByteArray, so a test
// can write it as the manager's executable; each pair gives a section name and its bytes.
QByteArray elfFile(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& sections) {
    const kvtest::ElfImage elf = kvtest::makeElf(true, sections);
    return QByteArray(reinterpret_cast<const char*>(elf.bytes.data()), qsizetype(elf.bytes.size()));
}

// A click on a control named by its object name; "Accept" and "DontAccept" are the agreement's
// two choices.
struct Navigation {
    const char* name;
    // Object names of buttons clicked in order from the welcome page; the two words Accept and
    // DontAccept go to the fixture's accept() and dontAccept() instead of to findChild.
    std::vector<const char*> clicks;
    // objectName of the page that must be current once every click is done.
    const char* page;
    const char* licenceForward;  // caption of BtnLicFw afterwards
};

class WizardNavigation : public InstallerTest, public testing::WithParamInterface<Navigation> {};

// Replays the row's clicks, then checks the current page and BtnLicFw's caption.
TEST_P(WizardNavigation, ShowsThePageAndForwardCaption) {
    ScriptedDialogs dialogs;
    TForm1& form = start();
    for (const char* name : GetParam().clicks) {
        if (std::strcmp(name, "Accept") == 0)
            accept();
        else if (std::strcmp(name, "DontAccept") == 0)
            dontAccept();
        else
            click(form.findChild<QAbstractButton*>(QString::fromLatin1(name)));
    }
    ASSERT_NE(form.currentPage(), nullptr);
    EXPECT_EQ(form.currentPage()->objectName(), GetParam().page);
    EXPECT_EQ(form.BtnLicFw->text(), GetParam().licenceForward);
    // Counts the six page panels that are visible: exactly one may be, so a page left showing
    // behind the current one fails the count.
    int visiblePages = 0;
    for (const kv::VclPanel* page :
         {form.Pinst, form.PlicAgr, form.Pusb, form.Ppath, form.Pgo, form.Pfinish})
        visiblePages += page->isVisible() ? 1 : 0;
    EXPECT_EQ(visiblePages, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
}

// InstallResetsTheAgreement and BackFromDriversKeepsTheAgreement differ only in the way back in:
// entering the agreement through Binst turns the caption back to "Exit" after Accept, while coming
// back from the drivers page through BtnUsbBk keeps "Continue >>".
INSTANTIATE_TEST_SUITE_P(
    Pages, WizardNavigation,
    testing::Values(
        Navigation{"Start", {}, "Pinst", "Exit"},
        Navigation{"AgreementStartsRefused", {"Binst"}, "PlicAgr", "Exit"},
        Navigation{"AcceptOffersContinue", {"Binst", "Accept"}, "PlicAgr", "Continue >>"},
        Navigation{"RefuseAgain", {"Binst", "Accept", "DontAccept"}, "PlicAgr", "Exit"},
        Navigation{"AcceptedGoesOn", {"Binst", "Accept", "BtnLicFw"}, "Pusb", "Continue >>"},
        Navigation{"BackToWelcome", {"Binst", "BtnLicBk"}, "Pinst", "Exit"},
        Navigation{"InstallResetsTheAgreement",
                   {"Binst", "Accept", "BtnLicBk", "Binst"},
                   "PlicAgr",
                   "Exit"},
        Navigation{"BackFromDriversKeepsTheAgreement",
                   {"Binst", "Accept", "BtnLicFw", "BtnUsbBk"},
                   "PlicAgr",
                   "Continue >>"},
        Navigation{"Folder", {"Binst", "Accept", "BtnLicFw", "BtnUsbFw"}, "Ppath", "Continue >>"},
        Navigation{"BackFromFolder",
                   {"Binst", "Accept", "BtnLicFw", "BtnUsbFw", "BtnPathBk"},
                   "Pusb",
                   "Continue >>"},
        Navigation{"Summary",
                   {"Binst", "Accept", "BtnLicFw", "BtnUsbFw", "BtnPathFw"},
                   "Pgo",
                   "Continue >>"},
        Navigation{"BackFromSummary",
                   {"Binst", "Accept", "BtnLicFw", "BtnUsbFw", "BtnPathFw", "BtnGoBk"},
                   "Ppath",
                   "Continue >>"}),
    [](const testing::TestParamInfo<Navigation>& info) { return std::string(info.param.name); });

// Accept then DontAccept leaves the second choice checked, so BtnLicFw reads "Exit" and its click
// must end the program and hide the form.
TEST_F(InstallerTest, RefusingTheAgreementEndsTheProgram) {
    TForm1& form = start();
    click(form.Binst);
    accept();
    dontAccept();
    EXPECT_TRUE(form.RadioGroup1->item(1)->isChecked());
    EXPECT_TRUE(programEndsAfter([&] { click(form.BtnLicFw); }));
    EXPECT_FALSE(form.isVisible());
}

// The three controls are checked together in the fixed order EditPath, BPath, CheckPathIcon, so
// one vector comparison covers all of them.
TEST_F(InstallerTest, InstallBoxEnablesTheFolderAndShortcutControls) {
    TForm1& form = start();
    walkToFolderPage();
    auto enabled = [&] {
        return std::vector<bool>{form.EditPath->isEnabled(), form.BPath->isEnabled(),
                                 form.CheckPathIcon->isEnabled()};
    };
    EXPECT_EQ(enabled(), std::vector<bool>({true, true, true}));
    // Clearing the install box disables all three controls.
    click(form.CheckPathInst);
    EXPECT_EQ(enabled(), std::vector<bool>({false, false, false}));
    // Entering the page again follows the box as it is.
    click(form.BtnPathBk);
    // Leaving the folder page with BtnPathBk and coming back with BtnUsbFw must leave the controls
    // disabled, because the box is still clear.
    click(form.BtnUsbFw);
    EXPECT_EQ(enabled(), std::vector<bool>({false, false, false}));
    // Ticking the box again enables all three.
    click(form.CheckPathInst);
    EXPECT_EQ(enabled(), std::vector<bool>({true, true, true}));
}

struct Summary {
    const char* name;
    // Passed to walkToSummary to set the drivers box, the install box and the desktop icon box.
    bool usb, install, icon;
    std::vector<const char*> choiceLines;  // between the empty line and the closing lines
};

class WizardSummary : public InstallerTest, public testing::WithParamInterface<Summary> {};

// The expected text is a fixed header and an empty line, the row's lines with ROOT replaced by
// root(), then an empty line and two fixed closing lines.
TEST_P(WizardSummary, ListsTheChoices) {
    start();
    const Summary& s = GetParam();
    walkToSummary(s.usb, s.install, s.icon);
    QStringList expected{"Current selections are:", ""};
    for (const char* line : s.choiceLines)
        expected << QString::fromUtf8(line).replace("ROOT", root());
    expected << ""
             << "Press INSTALL to confirm installation with selections"
             << "Press << Back to change selections";
    EXPECT_EQ(summaryLines(), expected);
}

// DriversOnly and Nothing show that the folder and shortcut lines are left out whenever software
// installation is NO, whatever the icon box says.
INSTANTIATE_TEST_SUITE_P(
    Choices, WizardSummary,
    testing::Values(Summary{"Everything",
                            true,
                            true,
                            true,
                            {"USB drivers pre-installation: YES", "Software installation: YES",
                             "Installation folder: ROOT/KV4720_1_0", "Shortcut on desktop: YES"}},
                    Summary{"NoShortcut",
                            true,
                            true,
                            false,
                            {"USB drivers pre-installation: YES", "Software installation: YES",
                             "Installation folder: ROOT/KV4720_1_0", "Shortcut on desktop: NO"}},
                    Summary{"NoDrivers",
                            false,
                            true,
                            true,
                            {"USB drivers pre-installation: NO", "Software installation: YES",
                             "Installation folder: ROOT/KV4720_1_0", "Shortcut on desktop: YES"}},
                    Summary{"DriversOnly",
                            true,
                            false,
                            true,
                            {"USB drivers pre-installation: YES", "Software installation: NO"}},
                    Summary{"DriversOnlyShortcutUnchecked",
                            true,
                            false,
                            false,
                            {"USB drivers pre-installation: YES", "Software installation: NO"}},
                    Summary{"Nothing",
                            false,
                            false,
                            true,
                            {"USB drivers pre-installation: NO", "Software installation: NO"}}),
    [](const testing::TestParamInfo<Summary>& info) { return std::string(info.param.name); });

TEST_F(InstallerTest, ChosenFolderIsKeptAndARootFolderIsJoinedUnchanged) {
    ScriptedDialogs dialogs;
    // Answers are used in order: the first folder browser returns "/", the second is cancelled.
    dialogs.answer(DialogAnswer::ok("/")).answer(DialogAnswer::cancel());
    TForm1& form = start();
    walkToFolderPage();
    EXPECT_EQ(form.EditPath->text(), root());
    click(form.BPath);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Folder);
    EXPECT_EQ(dialogs.shown()[0].caption, "Program installation folder");
    EXPECT_EQ(dialogs.shown()[0].owner, &form);
    // The folder the browser returned replaces the field's text as it is.
    EXPECT_EQ(form.EditPath->text(), "/");
    // Back and forth keeps the choice; a cancelled browser leaves it.
    click(form.BtnPathBk);
    click(form.BtnUsbFw);
    EXPECT_EQ(form.EditPath->text(), "/");
    click(form.BPath);
    // The cancelled second browser leaves "/" in place.
    EXPECT_EQ(form.EditPath->text(), "/");
    click(form.BtnPathFw);
    EXPECT_EQ(summaryLines().value(4), "Installation folder: //KV4720_1_0");
    // Zero unanswered shows that the second BPath click did open a browser and used the cancel.
    EXPECT_EQ(dialogs.unanswered(), 0);
}

// A folder that desktop launchers do not all read alike: with the desktop icon chosen the
// wizard says so and stays on the folder page until another folder is chosen or the icon is
// left out; without the icon the folder is taken.
struct LauncherFolder {
    const char* name;
    const char* folder;     // chosen in the folder browser, below the temporary folder
    const char* character;  // as the box names it; nullptr: no box
};

void PrintTo(const LauncherFolder& folder, std::ostream* out) {
    *out << folder.name;
}

class LauncherFolderChoice : public InstallerTest,
                             public testing::WithParamInterface<LauncherFolder> {};

// Three answers are queued: the browser returns `chosen`, the warning box is confirmed, and a
// later browser returns `other`.
TEST_P(LauncherFolderChoice, RefusedOnlyWithTheDesktopIcon) {
    const QString chosen = folder_.filePath(QString::fromUtf8(GetParam().folder));
    const QString other = folder_.filePath("PA programs");
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok(chosen))
        .answer(DialogAnswer::ok())
        .answer(DialogAnswer::ok(other));
    TForm1& form = start();
    walkToFolderPage();
    click(form.BPath);
    click(form.BtnPathFw);
    // Rows with no character are accepted at once, so only the first answer is used and one dialog
    // is shown.
    if (GetParam().character == nullptr) {
        EXPECT_EQ(form.currentPage(), form.Pgo);
        EXPECT_EQ(dialogs.shown().size(), 1u);
        return;
    }
    EXPECT_EQ(form.currentPage(), form.Ppath);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const kv::DialogRecord& box = dialogs.shown()[1];
    EXPECT_EQ(box.kind, DialogKind::MessageBox);
    EXPECT_EQ(box.caption, "KV4720 installer");
    EXPECT_EQ(box.icon, kv::MsgIcon::Warning);
    EXPECT_EQ(box.owner, &form);
    EXPECT_EQ(box.text, "The installation folder \"" + chosen +
                            "/KV4720_1_0\" holds the character " +
                            QString::fromUtf8(GetParam().character) +
                            ", which desktop launchers do not all read the same way: the desktop "
                            "icon could not start the manager from there.\n\nPlease choose "
                            "another folder, or install without the desktop icon.");

    // Without the icon the folder is taken.
    click(form.CheckPathIcon);
    // With the icon box cleared the same folder passes and the summary names it.
    click(form.BtnPathFw);
    EXPECT_EQ(form.currentPage(), form.Pgo);
    EXPECT_EQ(summaryLines().value(4), "Installation folder: " + chosen + "/KV4720_1_0");
    // With the icon again, another folder is taken.
    click(form.BtnGoBk);
    click(form.CheckPathIcon);
    click(form.BPath);
    click(form.BtnPathFw);
    EXPECT_EQ(form.currentPage(), form.Pgo);
    EXPECT_EQ(summaryLines().value(4), "Installation folder: " + other + "/KV4720_1_0");
    EXPECT_EQ(dialogs.unanswered(), 0);
}

// Percent and a control character are refused, named as "\"%\"" and "U+0001"; the third row holds
// quotes, blanks, a dollar sign, backquotes, an apostrophe, a backslash and accented letters and
// must be taken even with the icon.
INSTANTIATE_TEST_SUITE_P(
    Folder, LauncherFolderChoice,
    testing::Values(LauncherFolder{"Percent", "Impianti 100%", "\"%\""},
                    LauncherFolder{"ControlCharacter", "Impianti\x01", "U+0001"},
                    LauncherFolder{"QuotesBlanksDollarAndAccents",
                                   "Impianti «Città» \"PA\" $HOME `id` it's \\", nullptr}),
    [](const testing::TestParamInfo<LauncherFolder>& info) {
        return std::string(info.param.name);
    });

TEST_F(InstallerTest, MissingProgramFilesFolderOffersTheRoot) {
    // With the install root set to a folder that does not exist, the folder page offers "/".
    qputenv("KV4720_INSTALL_ROOT", QFile::encodeName(folder_.filePath("no-such-folder")));
    TForm1& form = start();
    walkToFolderPage();
    EXPECT_EQ(form.EditPath->text(), "/");
}

// A manager whose executable cannot give its version values: the box says why, the values stay
// empty and the wizard goes on.
struct UnreadableManager {
    const char* name;
    // A null array means the file is removed and not written again.
    QByteArray contents;  // of Telk/kv4720; null: no such file
    // errno value whose strerror text the box must show.
    int error;
};

class UnreadableVersion : public InstallerTest,
                          public testing::WithParamInterface<UnreadableManager> {};

TEST_P(UnreadableVersion, ShowsTheSystemTextAndGoesOn) {
    QFile::remove(dist_ + "/Telk/kv4720");
    if (!GetParam().contents.isNull())
        writeFile(dist_ + "/Telk/kv4720", GetParam().contents);
    ScriptedDialogs dialogs;
    start();
    // Exactly one box, captioned "Errore", appears while the wizard starts.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Errore");
    EXPECT_EQ(dialogs.shown()[0].text, QString::fromLocal8Bit(std::strerror(GetParam().error)));
    EXPECT_TRUE(AppDescription.isEmpty());
    walkToSummary();
    // With no version values the folder name ends in "KV4720_" with no digits after it.
    EXPECT_EQ(summaryLines().value(4), "Installation folder: " + root() + "/KV4720_");
}

INSTANTIATE_TEST_SUITE_P(
    Managers, UnreadableVersion,
    testing::Values(UnreadableManager{"Missing", QByteArray(), ENOENT},
                    UnreadableManager{"NotAProgram", QByteArray("#!/bin/sh\n"), ENOEXEC},
                    UnreadableManager{"NoVersionBlock", elfFile({{".text", {0xC3}}}), ENODATA}),
    [](const testing::TestParamInfo<UnreadableManager>& info) {
        return std::string(info.param.name);
    });

namespace vb = kv::version_block;
constexpr vb::TranslationDef kFirst{0x0409, 0x04E4};
constexpr vb::TranslationDef kLast{0x0410, 0x04E4};
constexpr vb::TranslationDef kTables[] = {kFirst, kLast};
constexpr vb::StringDef kStrings[] = {
    {kFirst, "FileDescription", "Old Manager"},
    {kFirst, "FileVersion", "9.9.9.9"},
    {kLast, "FileDescription", "R4720 Manager"},
    {kLast, "FileVersion", "2.15.3"},
};
constexpr vb::BlockDef kTwoTables{{2, 15, 3, 0}, {2, 15, 3, 0}, kTables, kStrings};
// The block's size is computed at compile time by blockSize, so buildBlock can return an array of
// exactly that size.
constexpr auto kTwoTablesBlock = vb::buildBlock<vb::blockSize(kTwoTables)>(kTwoTables);

// The block is written into the section named vb::kSectionName of an ELF file used as the manager.
TEST_F(InstallerTest, LastTranslationGivesTheVersionValues) {
    writeFile(dist_ + "/Telk/kv4720",
              elfFile({{vb::kSectionName, {kTwoTablesBlock.begin(), kTwoTablesBlock.end()}}}));
    ScriptedDialogs dialogs;
    start();
    EXPECT_TRUE(dialogs.shown().empty());
    // The description comes from the last translation, not the first.
    EXPECT_EQ(AppDescription, "R4720 Manager");
    walkToSummary();
    // Only the first two version parts appear in the folder name: 2.15.3 gives "KV4720_2_15".
    EXPECT_EQ(summaryLines().value(4), "Installation folder: " + root() + "/KV4720_2_15");
}

// The installer is named setup-kv4720, yet SourceDir is still its folder's "Telk".
TEST_F(InstallerTest, ManagerFolderLiesBesideTheInstallerWhateverItsName) {
    ScriptedDialogs dialogs;
    start(dist_ + "/setup-kv4720");
    EXPECT_EQ(SourceDir, dist_ + "/Telk");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(AppDescription, "R4720 Manager");
}

// Every entry below `folder` with its owner, mode and bytes.
std::map<QString, QString> ownedEntries(const QString& folder) {
    // Keys are paths relative to `folder`; mid(size + 1) drops the folder and its slash.
    std::map<QString, QString> state;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // st starts zeroed, and lstat describes a link itself instead of what it points to.
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QFile file(path);
        // Value is "uid:gid mode " with the mode in octal, plus the bytes of a regular file that
        // opens; e.g. a file of uid and gid 65534 with mode 0100644 holding "the user's own" gives
        // "65534:65534 100644 the user's own".
        state[path.mid(folder.size() + 1)] =
            QStringLiteral("%1:%2 %3 ").arg(st.st_uid).arg(st.st_gid).arg(st.st_mode, 0, 8) +
            (S_ISREG(st.st_mode) && file.open(QIODevice::ReadOnly) ? file.readAll() : "");
    }
    return state;
}

// Installed by root, nothing in the folder may stay another user's. A folder that holds entries
// the distribution does not (an earlier installation by an ordinary user, with files of theirs)
// is named with them, and the wizard stays on the folder page until the folder is emptied of
// them or another one is chosen; nothing in it is touched.
TEST_F(InstallerTest, RootInstallationNamesWhatTheFolderHoldsBesidesTheManager) {
    // Only an effective uid of 0 runs this test.
    if (geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    QStringList many;
    // Twelve names, f00 to f11, zero-padded to two digits so they sort in order; the box lists ten
    // and then "and 2 more".
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("f%1").arg(i, 2, 10, QChar(u'0'));
    struct Case {
        const char* name;
        QStringList entries;  // the user's, below the installation folder
        QString listed;       // as the box lists them
    };
    // The box lists each entry on its own line indented four spaces and sorted; mine/a and mine/b
    // are named once as "mine/", and help/old.chm is named by its path even though help is the
    // manager's own folder.
    const Case cases[] = {
        {"a file, a folder and a file in the manager's help",
         {"notes.txt", "mine/a", "mine/b", "help/old.chm"},
         "\n    help/old.chm\n    mine/\n    notes.txt"},
        {"more than ten", many,
         "\n    f00\n    f01\n    f02\n    f03\n    f04\n    f05\n    f06\n    f07\n    f08\n "
         "   f09\n    and 2 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over: the folder is removed, then the manager's own entries are
        // recreated so that only c.entries are foreign.
        QDir(installed()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(installed() + "/Language"));
        ASSERT_TRUE(QDir().mkpath(installed() + "/help"));
        writeFile(installed() + "/kv4720", "old manager");
        writeFile(installed() + "/Language/Lingue.txt", "old list");
        // The manager's own file is the installation's, where the device group is there to
        // share it.
        if (deviceGroup())
            writeFile(installed() + "/KV4720.ini", "help = english\r\n");
        for (const QString& entry : c.entries) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(installed() + "/" + entry).path()));
            writeFile(installed() + "/" + entry, "the user's own");
        }
        ::chown(QFile::encodeName(installed()).constData(), 65534, 65534);
        for (const auto& [name, state] : ownedEntries(installed()))
            ASSERT_EQ(
                ::lchown(QFile::encodeName(installed() + "/" + name).constData(), 65534, 65534), 0);
        // Snapshot of owners, modes and bytes, compared after the refusal.
        const auto before = ownedEntries(installed());

        ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok());
        TForm1& form = start();
        walkToFolderPage();
        click(form.BtnPathFw);
        // The refusal keeps the wizard on the folder page.
        EXPECT_EQ(form.currentPage(), form.Ppath);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const kv::DialogRecord& box = dialogs.shown()[0];
        EXPECT_EQ(box.kind, DialogKind::MessageBox);
        EXPECT_EQ(box.caption, "KV4720 installer");
        EXPECT_EQ(box.icon, kv::MsgIcon::Warning);
        EXPECT_EQ(box.owner, &form);
        EXPECT_EQ(box.text, "The installation folder \"" + installed() +
                                "\" holds entries that are not part of the KV4720 Manager:\n" +
                                c.listed +
                                "\n\nAn installation as root neither removes them nor takes them "
                                "over, so their owners could still change them inside the "
                                "installation.\n\nPlease choose another folder, or empty this "
                                "one.");
        // The refusal must leave every owner, mode and byte as it was.
        EXPECT_EQ(ownedEntries(installed()), before) << "nothing touched";
    }

    // Another folder is taken.
    const QString other = folder_.filePath("PA programs");
    // After the loop, form_ is the form from the last case's start(), still on the folder page;
    // the new dialogs object scripts the browser to return `other`.
    ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok(other));
    click(form_->BPath);
    click(form_->BtnPathFw);
    EXPECT_EQ(form_->currentPage(), form_->Pgo);
    EXPECT_EQ(summaryLines().value(4), "Installation folder: " + other + "/KV4720_1_0");
    // Back to the first folder, emptied of the user's entries: taken too.
    for (const QString& name : many)
        ASSERT_TRUE(QFile::remove(installed() + "/" + name));
    // Only the f-files are removed; the manager's own entries, still of uid 65534, must not hold
    // the page.
    click(form_->BtnGoBk);
    // The browser returns root(), which leads back to the first folder.
    dialogs.answer(DialogAnswer::ok(root()));
    click(form_->BPath);
    click(form_->BtnPathFw);
    EXPECT_EQ(form_->currentPage(), form_->Pgo);
    // The emptied folder is taken, and the summary names it.
    EXPECT_EQ(summaryLines().value(4), "Installation folder: " + installed());
    EXPECT_EQ(dialogs.unanswered(), 0);
}

}  // namespace
