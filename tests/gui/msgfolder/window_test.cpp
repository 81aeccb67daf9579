// The compiler's window: its controls, actions, menus, tool bar, help and status hints, and a
// picture of it with a loaded folder.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>

#include "msg_folder_window_fixture.h"
#include "platform/gui/help_viewer.h"

namespace {

// Records what the help viewer was asked to show.
class HelpRecorder {
  public:
    // Replaces the help opener for as long as the recorder lives: each request is stored as a path
    // and context pair and answered with true, so nothing is actually shown.
    HelpRecorder() {
        kv::setHelpOpener([this](const QString& path, int context) {
            opened.emplace_back(path, context);
            return true;
        });
    }
    // The opener captures this, so it is cleared with an empty function here; otherwise a later
    // help request would reach a recorder that no longer exists.
    ~HelpRecorder() { kv::setHelpOpener({}); }
    // Requests in the order they were made, so back() is always the latest showing.
    std::vector<std::pair<QString, int>> opened;
};

}  // namespace

// Checks the fixed layout of a fresh form, then that the hidden list appears and takes its size
// once a folder is opened.
TEST_F(MsgFolderWindowTest, FormHoldsItsControlsAtTheirSizes) {
    TSDIAppForm& form = *form_;
    EXPECT_EQ(form.windowTitle(), "R4720 message folder compiler");
    EXPECT_EQ(form.width(), 600);
    EXPECT_EQ(form.height() - form.MainMenu1->height(), 400) << "client area below the menu bar";
    EXPECT_EQ(form.Label1->text(), "Message list title");
    EXPECT_TRUE(form.Edit2->isReadOnly());
    EXPECT_TRUE(form.Edit2->text().isEmpty());
    // Only a difference from the form's active base colour is required, not one particular grey.
    EXPECT_NE(form.Edit2->palette().color(QPalette::Base),
              form.palette().color(QPalette::Active, QPalette::Base))
        << "grey background";
    EXPECT_FALSE(form.Lista->isVisible()) << "hidden while no folder is open";
    EXPECT_EQ(form.Lista->horizontalHeaderItem(0)->text(), "Msg");
    EXPECT_EQ(form.Lista->horizontalHeaderItem(1)->text(), "Description");
    EXPECT_EQ(form.Lista->columnWidth(0), 43);
    EXPECT_EQ(form.Lista->columnWidth(1), 448);
    EXPECT_EQ(form.Lista->font().pointSize(), 8);
    EXPECT_EQ(form.Lista->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(form.Lista->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(form.StatusPanel0->width(), 200);
    EXPECT_EQ(form.StatusPanel1->text(), "Message folder: not selected");
    // With no name, path() gives the fixture's own folder.
    EXPECT_EQ(form.sdiStartDir, path());

    // An index with a title line and no waves is enough for the folder to open and the list to
    // show.
    makeFolder(";T\r\n", {});
    openFolder(path("card"));
    EXPECT_TRUE(form.Lista->isVisible());
    EXPECT_EQ(form.Lista->size(), QSize(600, 300));
}

// One table row per action, read from the form through a member pointer; enabled is true for only
// the three a fresh form offers: open-create, help and exit.
TEST_F(MsgFolderWindowTest, ActionsHaveTheirCaptionsHintsShortcutsAndStates) {
    struct Action {
        QAction* TSDIAppForm::*action;
        const char* name;
        const char* caption;
        const char* category;
        const char* toolTip;
        const char* statusTip;
        QKeySequence shortcut;
        bool enabled;
    };
    const Action actions[] = {
        {&TSDIAppForm::MsgFolder, "MsgFolder", "&Open-create Message Folder", "File", "Open-Create",
         "Open or create a message folder", QKeySequence("Ctrl+O"), true},
        {&TSDIAppForm::CloseFolder, "CloseFolder", "&Close Folder", "File", "Close",
         "Close message folder", QKeySequence("Ctrl+C"), false},
        {&TSDIAppForm::AddMsg, "AddMsg", "&Add Message to List", "File", "Add",
         "Add a .wav file to the message list", QKeySequence("Ctrl+A"), false},
        {&TSDIAppForm::DeleteMsg, "DeleteMsg", "&Delete Message from List", "File", "Delete",
         "Delate a .wav file from the list", QKeySequence("Ctrl+X"), false},
        {&TSDIAppForm::ChgTitle, "ChgTitle", "&Change title", "Edit", "Change title",
         "Change title of message list", QKeySequence("Ctrl+T"), false},
        {&TSDIAppForm::FileFnd, "FileFnd", "&Find file", "Edit", "Find",
         "Find file in the message list", QKeySequence("Ctrl+F"), false},
        {&TSDIAppForm::ChgFile, "ChgFile", "C&hange description", "Edit", "Change description",
         "Change description of message file", QKeySequence("Ctrl+E"), false},
        {&TSDIAppForm::HelpAct, "HelpAct", "&Help", "Help", "Help", "Help compiler info",
         QKeySequence(), true},
        {&TSDIAppForm::ExitAct, "ExitAct", "Exit", "Help", "Exit", "", QKeySequence(), true},
    };
    TSDIAppForm& form = *form_;
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        QAction* action = form.*a.action;
        EXPECT_EQ(action->objectName(), a.name);
        EXPECT_EQ(action->text(), a.caption);
        // Category is a dynamic property rather than a QAction field, so it is read by name and
        // would compare as empty if it were never set.
        EXPECT_EQ(action->property("category").toString(), a.category);
        EXPECT_EQ(action->toolTip(), a.toolTip);
        EXPECT_EQ(action->statusTip(), a.statusTip);
        EXPECT_EQ(action->shortcut(), a.shortcut);
        EXPECT_EQ(action->isEnabled(), a.enabled);
    }

    // Menus and tool bar.
    auto captions = [](const QList<QAction*>& list) {
        QStringList out;
        // Separators have no text, so each becomes "-" to keep its place in the compared list.
        for (const QAction* a : list)
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    // Exit sits in the menu bar beside the three menus, captioned without an ampersand, unlike the
    // E&xit item inside File, which is a separate action with its own hint.
    EXPECT_EQ(captions(form.MainMenu1->actions()),
              QStringList({"&File", "&Edit", "&Help", "Exit"}));
    EXPECT_EQ(form.File1->menuAction()->statusTip(), "File related commands");
    EXPECT_EQ(form.Edit1->menuAction()->statusTip(), "Edit commands");
    EXPECT_EQ(captions(form.File1->actions()),
              QStringList({"&Open-create Message Folder", "&Close Folder", "&Add Message to List",
                           "&Delete Message from List", "-", "E&xit"}));
    EXPECT_EQ(form.Exit1->statusTip(), "Exit application");
    EXPECT_EQ(captions(form.Edit1->actions()),
              QStringList({"&Change title", "&Find file", "C&hange description"}));
    const QList<QAction*> tools = form.ToolBar1->actions();
    // A nullptr slot marks where a separator must stand; every other slot must be that very action
    // and carry an icon.
    const QList<QAction*> expected = {form.MsgFolder, form.CloseFolder, nullptr,
                                      form.AddMsg,    form.DeleteMsg,   nullptr,
                                      form.FileFnd,   form.ChgTitle,    form.ChgFile};
    // The sizes are asserted first so the indexed loop cannot read past either list.
    ASSERT_EQ(tools.size(), expected.size());
    for (qsizetype i = 0; i < tools.size(); ++i) {
        if (expected[i] == nullptr) {
            EXPECT_TRUE(tools[i]->isSeparator()) << i;
        } else {
            EXPECT_EQ(tools[i], expected[i]) << i;
            EXPECT_FALSE(tools[i]->icon().isNull()) << i;
        }
    }
}

TEST_F(MsgFolderWindowTest, StatusBarShowsTheLongHintUnderTheMouse) {
    QWidget* button = form_->ToolBar1->widgetForAction(form_->MsgFolder);
    // Starting on the edit field makes the move onto the button a real enter; the button's status
    // tip then fills the first panel and is cleared on leaving, while the folder panel keeps its
    // text.
    QTest::mouseMove(form_->Edit2);
    QTest::mouseMove(button);
    EXPECT_EQ(form_->StatusPanel0->text(), "Open or create a message folder");
    EXPECT_EQ(form_->StatusPanel1->text(), "Message folder: not selected");
    QTest::mouseMove(form_->Edit2);
    EXPECT_TRUE(form_->StatusPanel0->text().isEmpty());
}

TEST_F(MsgFolderWindowTest, HelpOpensTheFileOfTheLanguageAtEveryShowing) {
    writeFile("help/kv4720_ita.chm", "help");
    writeFile("help/kv4720_eng.chm", "help");
    HelpRecorder help;
    // Both the Help action and F1 open the Italian file at context 4000 while the language is
    // unchanged.
    click(form_->HelpAct);
    press(Qt::Key_F1);
    ASSERT_EQ(help.opened.size(), 2u);
    for (const auto& [file, context] : help.opened) {
        EXPECT_EQ(file, path("help/kv4720_ita.chm"));
        EXPECT_EQ(context, 4000);
    }
    // The language chosen meanwhile counts from the next showing on.
    HelpLanguage = QStringLiteral("english");
    // The form is still showing, so the new language is not used yet; only after hide and show
    // does english pick the _eng file.
    click(form_->HelpAct);
    EXPECT_EQ(help.opened.back().first, path("help/kv4720_ita.chm"));
    form_->hide();
    form_->show();
    click(form_->HelpAct);
    EXPECT_EQ(help.opened.back().first, path("help/kv4720_eng.chm"));
    HelpLanguage = QStringLiteral("Italiano");  // not exactly "italiano"
    form_->hide();
    form_->show();
    click(form_->HelpAct);
    // Italiano leaves the English file in place, just as english did.
    EXPECT_EQ(help.opened.back().first, path("help/kv4720_eng.chm"));
}

TEST_F(MsgFolderWindowTest, WritesAScreenshotOfALoadedFolder) {
    QByteArray index = ";Station announcements, platform 1 and 2\r\n";
    std::vector<std::pair<const char*, int>> waves;
    static const char* const names[] = {"001.WAV", "002.WAV", "003.WAV", "005.WAV",
                                        "010.WAV", "012.WAV", "020.WAV", "127.WAV"};
    const char* const descriptions[] = {"Welcome",
                                        "Train arriving on platform 1",
                                        "Train arriving on platform 2",
                                        "Please stand behind the yellow line",
                                        "Evacuation: leave the building by the nearest exit",
                                        "Fire alarm test",
                                        "Closing time",
                                        "Chime"};
    // Wave i gets 100 times (i + 1) as its size in both the file and its index line, e.g. 005.WAV,
    // the fourth, gets 400, so index and files agree.
    for (int i = 0; i < 8; ++i) {
        waves.emplace_back(names[i], 100 * (i + 1));
        // QByteArray(names[i], 3) keeps just the first three characters, the message number
        // without .WAV, e.g. "005".
        index += QByteArray(names[i], 3) + "|" + descriptions[i] + "|" +
                 QByteArray::number(100 * (i + 1)) + "\r\n";
    }
    makeFolder(index, waves);
    openFolder(path("card"));
    // Row 3 is the fourth entry, 005, so the picture shows a selected row.
    form_->Lista->selectRow(3);
    // Pending events are processed so the selection is painted before the grab.
    QCoreApplication::processEvents();
    // The target folder comes from a compile-time definition and is created if it does not exist.
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(form_->grab().toImage().save(folder + "/msgfolder.png"));
}
