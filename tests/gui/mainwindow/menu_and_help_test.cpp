// The menu tree, the help language menu and the help: help buttons, Help > Help and F1.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "main_window_fixture.h"
#include "platform/gui/dialog_seam.h"
#include "platform/gui/help_button.h"
#include "platform/gui/help_viewer.h"

namespace {

struct Opened {
    QString path;
    int context;
};

// Records what the help viewer was asked to show.
class HelpRecorder {
  public:
    // Installs a help opener that records each path and context and returns true, so no viewer is
    // started; the lambda captures `this`, so the recorder has to stay where it was built for as
    // long as it is installed.
    HelpRecorder() {
        kv::setHelpOpener([this](const QString& path, int context) {
            opened.push_back({path, context});
            return true;
        });
    }
    // Puts an empty opener back, so later tests cannot write into a recorder that no longer
    // exists.
    ~HelpRecorder() { kv::setHelpOpener({}); }
    std::vector<Opened> opened;
};

}  // namespace

// Each item is looked up by object name and must have its caption, `&` mnemonic included, and sit
// directly in its parent's action list; an item nested one level deeper fails the `contains`
// check.
TEST_F(MainWindowTest, MenuTreeHasItsCaptionsAndPlaces) {
    struct Item {
        const char* name;
        const char* parent;  // object name of the menu that holds it; "" for the menu bar
        const char* caption;
    };
    const Item items[] = {
        {"Message1", "", "&Message"},
        {"Open2", "Message1", "&Open"},
        {"Config1", "", "&Config"},
        {"Edit2", "Config1", "&Edit"},
        {"Edit1", "Config1", "&Upload"},
        {"Download1", "Config1", "&Download"},
        {"Save1", "Config1", "&Save"},
        {"Open1", "Config1", "&Open"},
        {"LoadDefault1", "Config1", "&Load Default"},
        {"Master01", "LoadDefault1", "Master 0"},
        {"Master11", "LoadDefault1", "Master 1"},
        {"Master51", "LoadDefault1", "Master 5"},
        {"Report1", "", "&Report"},
        {"Status1", "Report1", "&Status"},
        {"Unitsconfiguration1", "Report1", "&Configuration"},
        {"Connectedunits1", "Unitsconfiguration1", "Connected &units"},
        {"ConnectedIOcard1", "Unitsconfiguration1", "Connected &IO card"},
        {"imers1", "Unitsconfiguration1", "Configured &Timers"},
        {"Help1", "", "&Help"},
        {"Help2", "Help1", "&Help"},
        {"Info1", "Help1", "&Info"},
        {"HelpLanguage1", "Help1", "H&elp Language"},
        {"italiano1", "HelpLanguage1", "&italiano"},
        {"english1", "HelpLanguage1", "&english"},
        {"Exit1", "", "&Exit"},
    };
    TForm1& form = start();
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        // A submenu is its QMenu; an item is its QAction.
        QAction* action = nullptr;
        if (auto* menu = child<QMenu>(item.name))
            action = menu->menuAction();
        else
            action = child<QAction>(item.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), item.caption);
        // A non-empty parent name selects that QMenu's actions; the empty string selects the menu
        // bar's.
        const QList<QAction*> holder =
            *item.parent ? child<QMenu>(item.parent)->actions() : form.menuBar()->actions();
        EXPECT_TRUE(holder.contains(action));
    }
    // Each master item carries its own address as data, for example MasterItems[5] holds 5.
    for (int address = 0; address < 6; ++address)
        EXPECT_EQ(form.MasterItems[address]->data().toInt(), address);
    EXPECT_EQ(form.Help2->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowTest, HelpButtonsOpenTheHelpFileAtTheirContext) {
    const std::pair<const char*, int> buttons[] = {
        {"BbMusic", 3003}, {"BbSpeech", 3004}, {"BbVox", 3005},   {"BbIn", 3001},
        {"BbUnit", 3010},  {"BbMuSel", 3011},  {"BbSlave", 3006}, {"BbOut", 3007},
        {"BbGroup", 3008}, {"BbAtt", 3009},    {"BbAddr", 3002},  {"BbLegal", 5000},
    };
    // The help file has to exist: without it the form shows a message box and never calls the
    // opener, as the next test checks.
    writeFile("help/kv4720_ita.chm", "help");
    HelpRecorder help;
    TForm1& form = start();
    form.show();
    for (const auto& [name, context] : buttons) {
        SCOPED_TRACE(name);
        auto* button = child<THelpButton>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->text().isEmpty());
        // Cleared before each click, so a size of 1 proves a single click opens the help exactly
        // once.
        help.opened.clear();
        button->click();
        ASSERT_EQ(help.opened.size(), 1u);
        EXPECT_EQ(help.opened[0].path, folder_.filePath("help/kv4720_ita.chm"));
        EXPECT_EQ(help.opened[0].context, context);
    }
    // Help > Help and F1 show the menu's context, in either layout.
    for (bool player : {false, true}) {
        SCOPED_TRACE(player);
        if (player)
            form.setPlayerLayout();
        // The F1 shortcut reaches the form only while it is the active window, hence the wait for
        // activation.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        help.opened.clear();
        form.Help2->trigger();
        QTest::keyClick(&form, Qt::Key_F1);
        // Two requests, one from the menu trigger and one from F1, both with context 1000.
        ASSERT_EQ(help.opened.size(), 2u);
        EXPECT_EQ(help.opened[0].context, 1000);
        EXPECT_EQ(help.opened[1].context, 1000);
    }
}

TEST_F(MainWindowTest, MissingHelpFileIsNamedInAMessageBox) {
    HelpRecorder help;
    // The scripted dialogs answer the message box with OK and record it instead of blocking the
    // test.
    kv::ScriptedDialogs dialogs;
    dialogs.answer(kv::DialogAnswer::ok());
    TForm1& form = start();
    form.Help2->trigger();
    EXPECT_TRUE(help.opened.empty());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, kv::DialogKind::MessageBox);
    EXPECT_EQ(dialogs.shown()[0].text,
              "The help file " + folder_.filePath("help/kv4720_ita.chm") + " was not found.");
}

// Italian is the language at start; each language is triggered twice to show that choosing the
// checked item again keeps it checked rather than unchecking it.
TEST_F(MainWindowTest, HelpLanguageMenuSwitchesChecksFileAndSettings) {
    TForm1& form = start();
    EXPECT_TRUE(form.italiano1->isChecked());
    EXPECT_FALSE(form.english1->isChecked());

    struct Step {
        QAction* TForm1::*item;
        const char* language;
        const char* helpFile;
        bool italianoChecked;
    };
    const Step steps[] = {
        {&TForm1::english1, "english", "./help/kv4720_eng.chm", false},
        {&TForm1::english1, "english", "./help/kv4720_eng.chm", false},  // again: stays
        {&TForm1::italiano1, "italiano", "./help/kv4720_ita.chm", true},
        {&TForm1::italiano1, "italiano", "./help/kv4720_ita.chm", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.language);
        (form.*step.item)->trigger();
        EXPECT_EQ(HelpLanguage, step.language);
        EXPECT_EQ(form.HelpFile(), step.helpFile);
        EXPECT_EQ(form.italiano1->isChecked(), step.italianoChecked);
        EXPECT_EQ(form.english1->isChecked(), !step.italianoChecked);
        // The whole INI file is compared, so every other key must also stay exactly as written
        // here.
        EXPECT_EQ(
            readFile("KV4720.ini"),
            QByteArray("Lingua = (null)\r\nmapfile = (null)\r\nhelp = ") + step.language + "\r\n");
    }
}

// The two help languages are one choice: the chosen item carries a mark, the other shows nothing
// beside its text (no empty check box).
TEST_F(MainWindowTest, HelpLanguageMenuMarksTheChosenItemOnly) {
    TForm1& form = start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QMenu* menu = form.HelpLanguage1;
    // The columns of `item`'s row where something is drawn on the menu's background.
    const auto drawnColumns = [&](QAction* item) {
        const QImage picture = menu->grab().toImage();
        const QRect row = menu->actionGeometry(item);
        const int y = row.center().y();
        const QRgb background = picture.pixel(row.right() - 2, y);
        int first = -1, last = -1;
        for (int x = row.left() + 2; x < row.right() - 2; ++x)
            for (int dy = -row.height() / 3; dy <= row.height() / 3; ++dy)
                if (picture.pixel(x, y + dy) != background) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return std::pair(first, last);
    };
    for (QAction* chosen : {form.english1, form.italiano1}) {
        QAction* other = chosen == form.english1 ? form.italiano1 : form.english1;
        SCOPED_TRACE(chosen->objectName().toStdString());
        // Picking the item closes the menus, so the Help menu and the language submenu are opened
        // again to be grabbed.
        ASSERT_TRUE(chooseFromMenu({form.Help1, form.HelpLanguage1}, chosen));
        ASSERT_TRUE(chooseFromMenu({form.Help1}, form.HelpLanguage1->menuAction()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        // Only the text of the other item is drawn; the chosen one has its mark before its text.
        const auto [otherFirst, otherLast] = drawnColumns(other);
        const int otherText = menu->fontMetrics().horizontalAdvance(other->text().remove('&'));
        // The other item's drawn span may be at most one pixel wider than its text, so nothing
        // such as an empty check box is drawn before the text.
        EXPECT_GE(otherFirst, otherLast - otherText - 1);
        const auto [chosenFirst, chosenLast] = drawnColumns(chosen);
        // The chosen item starts further left than the other, where its mark is drawn.
        EXPECT_LT(chosenFirst, otherFirst);
        // Both menus are closed so the next pass opens them from the menu bar again.
        menu->close();
        form.Help1->close();
        EXPECT_TRUE(chosen->isChecked());
        EXPECT_FALSE(other->isChecked());
    }
}
