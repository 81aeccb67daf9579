// The master panel's handlers: the value box of the level bars, the toggle buttons, the music
// source list, the rename dialogs and the master address dialog, and the mouse input that
// reaches them.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/dbl_click_label.h"
#include "mainwindow/drop_down_combo.h"
#include "master_panel_fixture.h"
#include "platform/gui/dialog_seam.h"
#include "platform/gui/help_button.h"
#include "platform/gui/vcl_panel.h"

namespace {

using kv::DialogAnswer;

// Splits a file read as Latin-1 into its CRLF-ended lines. Each line ends with CRLF, so the split
// leaves one empty piece after the last line, and that piece is dropped: "a\r\nb\r\n" gives "a",
// "b", "" and then "a", "b".
QStringList lines(const QByteArray& file) {
    QStringList result = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
    // An empty file splits into a single empty piece, so this check turns it into an empty list. A
    // file whose last line has no CRLF loses nothing.
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

}  // namespace

// Each bar index maps to the panel that must own the value box and to the box's offset from the
// bar's corner. Each move must start the hide timer at 2000 ms and the focus timer at 3000 ms.
TEST_F(MasterPanelTest, ValueBoxFollowsTheMovedThumb) {
    TForm1& form = start();
    struct Case {
        int t;
        int position;
        kv::VclPanel* panel;
        int dx, dy;  // from the bar's Left and Top
    };
    // The bars sit on three panels, and the box's offset from the bar differs with t and with
    // position.
    const Case cases[] = {
        {0, 20, form.PanelSpeech, -25, 126},  // shows 0
        {1, 0, form.PanelMusic, -25, 6},     {2, 10, form.PanelSpeech, 41, -16},
        {6, 20, form.PanelSpeech, 81, -16},  {9, 5, form.PanelMusic, 21, -16},
        {12, 10, form.PanelVox, 32, -16},    {13, 0, form.PanelVox, 2, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " position " << c.position);
        QSlider* bar = form.LevelBars[c.t];
        // Move away first so that the position below is a change.
        bar->setValue(c.position == 0 ? 1 : 0);
        // Both timers are stopped first, so isActive below proves that this move started them
        // again.
        form.TBox->stop();
        form.togliFocus->stop();
        bar->setValue(c.position);
        EXPECT_EQ(form.ValueImage->parentWidget(), c.panel);
        EXPECT_EQ(form.ValueImage->pos(), QPoint(bar->x() + c.dx, bar->y() + c.dy));
        EXPECT_FALSE(form.ValueImage->isHidden());
        EXPECT_TRUE(form.TBox->isActive());
        EXPECT_EQ(form.TBox->interval(), 2000);
        EXPECT_TRUE(form.togliFocus->isActive());
        EXPECT_EQ(form.togliFocus->interval(), 3000);
    }

    // The box shows the level, not the position: bar 0 at 20 shows what bar 2 shows at 0.
    form.LevelBars[0]->setValue(19);
    // Going from 19 to 20 makes 20 a real change. The picture drawn for bar 0 at 20 is kept to
    // compare against.
    form.LevelBars[0]->setValue(20);
    const QImage zeroOnVertical = form.ValueImage->pixmap().toImage();
    // Bar 2 at 0 must draw the same picture as bar 0 at 20. Passing through 1 first makes 0 a
    // change.
    form.LevelBars[2]->setValue(1);
    form.LevelBars[2]->setValue(0);
    EXPECT_EQ(form.ValueImage->pixmap().toImage(), zeroOnVertical);
    // The same position on bar 2 draws a different picture, so the box renders a per-bar level and
    // not the raw slider position.
    form.LevelBars[2]->setValue(20);
    EXPECT_NE(form.ValueImage->pixmap().toImage(), zeroOnVertical);

    // Calling the hide timer's handler directly hides the box and stops the timer without waiting
    // 2000 ms.
    form.TBoxTimer(form.TBox);
    EXPECT_TRUE(form.ValueImage->isHidden());
    EXPECT_FALSE(form.TBox->isActive());
}

// A bar set from the status shows the box and starts both timers, just as a user's move does. It
// marks no edit, so the second refresh finds nothing to send.
TEST_F(MasterPanelTest, ABarMovedByTheRefreshShowsTheBoxButRaisesNoEdit) {
    TForm1& form = start();
    form.TBox->stop();
    form.togliFocus->stop();
    form.ValueImage->hide();
    // The status now holds 11 in bar 7's level byte.
    readStatus({{MasterOffset::levels + 7, 11}});
    form.refreshMasterPanel();
    EXPECT_EQ(form.LevelBars[7]->value(), 11);
    EXPECT_FALSE(form.ValueImage->isHidden());
    EXPECT_TRUE(form.TBox->isActive());
    EXPECT_TRUE(form.togliFocus->isActive());
    EXPECT_EQ(EditFlags.levelFlags[7].changed, 0);
    EXPECT_EQ(EditFlags.levelFlags[7].ignoreEcho, 0);
    form.refreshMasterPanel();
    // No page write was requested, because the refreshed value came from the status and not from
    // the user.
    EXPECT_EQ(reqMasterWrite, 0);
}

TEST_F(MasterPanelTest, FocusLeavesTheLevelBarsForTheVoxMeter) {
    TForm1& form = start();
    form.show();
    // Qt gives keyboard focus only inside the active window. Without this line, focusWidget would
    // not report the bar.
    QApplication::setActiveWindow(&form);
    form.LevelBars[3]->setFocus();
    form.LevelBars[3]->setValue(8);
    ASSERT_TRUE(form.togliFocus->isActive());
    // The focus timer's handler moves focus away from the level bars to the vox meter prBar1.
    form.togliFocusTimer(form.togliFocus);
    EXPECT_FALSE(form.togliFocus->isActive());
    EXPECT_EQ(QApplication::focusWidget(), form.prBar1);

    form.LevelBars[3]->setFocus();
    // Leaving the music button with the mouse also moves the focus to prBar1.
    form.BbMusicMouseLeave(form.BbMusic);
    EXPECT_EQ(QApplication::focusWidget(), form.prBar1);
}

TEST_F(MasterPanelTest, ToggleButtonsMarkAnEditOnlyWhenTheyDifferFromTheStatus) {
    TForm1& form = start();
    form.enableMasterControls(true);
    struct Case {
        kv::SpeedButton* button;
        std::size_t offset;
        std::uint8_t bit;
        // Points to the TEditFlags member that this button marks, so one loop can check all three
        // buttons.
        int TEditFlags::*flag;
        const char* downCaption;
        const char* upCaption;
    };
    const Case cases[] = {
        {form.SPChime, MasterOffset::masterFlags, MasterFlags::chime, &TEditFlags::editChime, "ON",
         "OFF"},
        {form.SPMoR, MasterOffset::musicFlags, MusicFlags::onRemote, &TEditFlags::editMusicOnRemote,
         "ON", "OFF"},
        {form.SPLegalTime, MasterOffset::clockWeekday, kMasterSummerTime,
         &TEditFlags::editMasterLegalTime, "Enable summer legal time", "Disable summer legal time"},
    };
    for (const Case& c : cases) {
        for (const bool bitSet : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.button->objectName().toStdString() << " bit " << bitSet);
            // Flags are cleared for each run, so the marks checked below come only from this run's
            // clicks.
            EditFlags = TEditFlags{};
            readStatus({{c.offset, std::uint8_t(bitSet ? c.bit : 0)},
                        {MasterOffset::clock + BcdField::day, 1},
                        {MasterOffset::clock + BcdField::month, 1}});
            if (c.offset == MasterOffset::clockWeekday)
                at(c.offset) |= 1;
            form.refreshMasterPanel();
            // After the refresh, the button mirrors the bit read from the status.
            ASSERT_EQ(c.button->down(), bitSet);
            // The click flips the button: it now differs from the bit.
            c.button->click();
            EXPECT_EQ(c.button->down(), !bitSet);
            EXPECT_EQ(c.button->text(), bitSet ? c.upCaption : c.downCaption);
            // One click leaves the button different from the status, and that marks the edit.
            EXPECT_EQ(EditFlags.*c.flag, 1);
            // A second click brings it back; the mark stays and the refresh stores the state,
            // which equals the bit as read: the page goes out unchanged.
            c.button->click();
            EXPECT_EQ(c.button->text(), bitSet ? c.downCaption : c.upCaption);
            // The second click restores the button, but its mark stays. The refresh then writes
            // the button state, which equals the bit, so the bytes stay the same while the mark is
            // cleared and a write is still requested.
            const auto before = MasterStatus.bytes;
            form.refreshMasterPanel();
            EXPECT_EQ(MasterStatus.bytes, before);
            EXPECT_EQ(EditFlags.*c.flag, 0);
            // Summer time lives in the clock's weekday byte, so it raises the clock write. The
            // other two buttons raise the page write.
            EXPECT_EQ(c.offset == MasterOffset::clockWeekday ? reqMasterClockWrite.load()
                                                             : reqMasterWrite.load(),
                      1);
            reqMasterWrite = 0;
            reqMasterClockWrite = 0;
            // A click handled while the button already equals the bit raises nothing.
            c.button->setDown(bitSet);
            EditFlags = TEditFlags{};
            if (c.button == form.SPChime)
                form.SPChimeClick(c.button);
            else if (c.button == form.SPMoR)
                form.SPMoRClick(c.button);
            else
                form.SPLegalTimeClick(c.button);
            EXPECT_EQ(EditFlags.*c.flag, 0);
        }
    }
}

// With 0x04 as the source, MusicSource is 4, and SPMoR cannot be switched on. When the bit 0x80
// was read as set, the click marks an edit and the refresh clears that bit. When it was clear, the
// byte stays 0x04.
TEST_F(MasterPanelTest, MusicOnRemoteStaysOffWhileTheRemoteInputIsTheSource) {
    TForm1& form = start();
    for (const bool bitSet : {false, true}) {
        SCOPED_TRACE(bitSet);
        EditFlags = TEditFlags{};
        readStatus({{MasterOffset::musicFlags, std::uint8_t(0x04 | (bitSet ? 0x80 : 0))}});
        form.refreshMasterPanel();
        ASSERT_EQ(form.MusicSource, 4);
        form.SPMoR->click();
        EXPECT_FALSE(form.SPMoR->down());
        EXPECT_EQ(form.SPMoR->text(), "OFF");
        EXPECT_EQ(EditFlags.editMusicOnRemote, bitSet ? 1 : 0);
        form.refreshMasterPanel();
        EXPECT_EQ(at(MasterOffset::musicFlags), 0x04);
    }
}

// While the popup is open, musicListOpen is 1 and a refresh leaves the shown index alone, even
// though the status now says 3. Closing the popup clears the flag, and the next refresh takes 3.
TEST_F(MasterPanelTest, MusicListOpenKeepsTheSelectionAndAPickIsStored) {
    TForm1& form = start();
    form.show();
    readStatus({{MasterOffset::musicFlags, 0x01}});
    form.refreshMasterPanel();
    form.CbMusicAtt->showPopup();
    EXPECT_EQ(EditFlags.musicListOpen, 1);
    readStatus({{MasterOffset::musicFlags, 0x03}});
    form.refreshMasterPanel();
    EXPECT_EQ(form.CbMusicAtt->currentIndex(), 1);
    form.CbMusicAtt->hidePopup();
    EXPECT_EQ(EditFlags.musicListOpen, 0);
    form.refreshMasterPanel();
    EXPECT_EQ(form.CbMusicAtt->currentIndex(), 3);

    form.CbMusicAtt->setCurrentIndex(0);
    // The change handler stores the chosen index as the source and marks the edit.
    form.CbMusicAttChange(form.CbMusicAtt);
    EXPECT_EQ(form.MusicSource, 0);
    EXPECT_EQ(EditFlags.editMusicSource, 1);
}

TEST_F(MasterPanelTest, UnitRenameAsksUntilTheNameFitsAndWritesTheList) {
    TForm1& form = start();
    kv::StaticText* unit5 = form.UnitNameLabels[4];
    {
        kv::ScriptedDialogs dialogs;
        // The first answer has 21 characters and is refused. The box is shown again, still
        // offering the current name.
        dialogs.answer(DialogAnswer::ok(QString(21, u'x'))).answer(DialogAnswer::ok("Desk A"));
        form.changeNameUnit(unit5);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        for (const kv::DialogRecord& shown : dialogs.shown()) {
            EXPECT_EQ(shown.caption, "Edit box");
            EXPECT_EQ(shown.text, "Max 20 Characters");
            EXPECT_EQ(shown.defaultText, "Unit");  // the current name, not the rejected answer
        }
    }
    // The caption is the name followed by the unit number in brackets. Index 4 is unit 5.
    EXPECT_EQ(unit5->text(), "Desk A (5)");
    QStringList names = lines(readFile("unit.txt"));
    // The whole 16-line list is written, and the other units keep their names.
    ASSERT_EQ(names.size(), 16);
    EXPECT_EQ(names[4], "Desk A");
    EXPECT_EQ(names[3], "Unit");

    // Twenty characters are enough; an empty name leaves the number alone.
    struct Case {
        DialogAnswer answer;
        const char* defaultShown;
        QString caption;
        QString line;
    };
    // The cases run in order, and each one offers the name left by the case before. Example: the
    // 20 y's accepted first are offered by the empty answer. Trailing spaces stay in the caption
    // but are trimmed from the file line.
    const Case cases[] = {
        {DialogAnswer::ok(QString(20, u'y')), "Desk A", QString(20, u'y') + " (5)",
         QString(20, u'y')},
        {DialogAnswer::ok(""), "yyyyyyyyyyyyyyyyyyyy", " (5)", ""},
        {DialogAnswer::cancel(), "", " (5)", ""},  // the empty name is offered and kept
        {DialogAnswer::ok("Bar  "), "", "Bar   (5)", "Bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // The file is removed first, so its presence afterwards proves that this rename wrote it,
        // even on a cancel.
        QFile::remove(folder_.filePath("unit.txt"));
        kv::ScriptedDialogs dialogs;
        dialogs.answer(c.answer);
        form.changeNameUnit(unit5);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].defaultText, c.defaultShown);
        EXPECT_EQ(unit5->text(), c.caption);
        names = lines(readFile("unit.txt"));
        ASSERT_EQ(names.size(), 16);  // written again, a cancel included
        EXPECT_EQ(names[4], c.line);
    }
}

// Renaming any zone, output or input cell writes all three 36-line files. The renamed cell's
// tooltip takes the new name.
TEST_F(MasterPanelTest, CellRenameWritesAllThreeLists) {
    TForm1& form = start();
    struct Case {
        kv::StaticText* cell;
        const char* oldName;
        const char* file;
        int line;
    };
    const Case cases[] = {{form.ZoneCells[0], "Zone 1", "zone.txt", 0},
                          {form.OutCells[7], "Out 8", "uscite.txt", 7},
                          {form.InCells[35], "In 36", "input.txt", 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // All three files are removed, so each one read below must have been written by this
        // rename.
        for (const char* file : {"zone.txt", "uscite.txt", "input.txt"})
            QFile::remove(folder_.filePath(file));
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok("this name is far too long"))
            .answer(DialogAnswer::ok("Hall"));
        form.changeNameZO(c.cell);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].caption, "Edit box");
        EXPECT_EQ(dialogs.shown()[0].text, "Max 20 Characters");
        // After the too-long answer is refused, the second box still offers the old name.
        EXPECT_EQ(dialogs.shown()[1].defaultText, c.oldName);
        EXPECT_EQ(c.cell->toolTip(), "Hall");
        for (const char* file : {"zone.txt", "uscite.txt", "input.txt"}) {
            const QStringList names = lines(readFile(file));
            ASSERT_EQ(names.size(), 36) << file;
            if (QLatin1String(file) == QLatin1String(c.file)) {
                EXPECT_EQ(names[c.line], "Hall");
            }
        }
    }
    EXPECT_EQ(lines(readFile("zone.txt"))[1], "Zone 2");
}

TEST_F(MasterPanelTest, MusicRenameRefillsTheSourceList) {
    TForm1& form = start();
    readStatus({{MasterOffset::musicFlags, 0x01}});
    form.refreshMasterPanel();
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok("Radio"));
        // Source 1 is currently named "CD", so the box offers that name.
        form.MusicChange(form.MusicSourceLabels[1]);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].defaultText, "CD");
    }
    EXPECT_EQ(form.MusicSourceLabels[1]->text(), "Radio");
    // The list is refilled with five items. The fifth is always "Remote input" and has no rename
    // of its own.
    ASSERT_EQ(form.CbMusicAtt->count(), 5);
    EXPECT_EQ(form.CbMusicAtt->itemText(1), "Radio");
    EXPECT_EQ(form.CbMusicAtt->itemText(4), "Remote input");
    // The refill keeps the selection taken from the flags byte 0x01.
    EXPECT_EQ(form.CbMusicAtt->currentIndex(), 1);
    EXPECT_EQ(lines(readFile("musica.txt")),
              QStringList({"TAPE", "Radio", "TUNER", "AUX", "Remote input"}));
}

TEST_F(MasterPanelTest, AddressDialogAsksUntilOneDigitFromZeroToFive) {
    TForm1& form = start();
    struct Case {
        std::uint8_t flags;  // as read
        std::vector<DialogAnswer> answers;
        int shown;
        const char* address;  // STAddr afterwards
        bool edit;
    };
    // Answers outside 0 to 5, with more than one digit, or empty are refused and asked again. A
    // cancel ends the asking when the read address is 3, but not when it is 7. Answering the
    // address already shown marks no edit.
    const Case cases[] = {
        {0x83,
         {DialogAnswer::ok("6"), DialogAnswer::ok("12"), DialogAnswer::ok(""),
          DialogAnswer::ok("4")},
         4,
         "4",
         true},
        {0x03, {DialogAnswer::cancel()}, 1, "3", false},
        {0x07, {DialogAnswer::cancel(), DialogAnswer::ok("0")}, 2, "0", true},
        {0x02, {DialogAnswer::ok("2")}, 1, "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EditFlags = TEditFlags{};
        readStatus({{MasterOffset::masterFlags, c.flags}});
        form.refreshMasterPanel();
        const QString before = form.STAddr->text();
        kv::ScriptedDialogs dialogs;
        for (const DialogAnswer& a : c.answers)
            dialogs.answer(a);
        form.STAddrDblClick(form.STAddr);
        ASSERT_EQ(int(dialogs.shown().size()), c.shown);
        EXPECT_EQ(dialogs.shown()[0].caption, "Edit box");
        EXPECT_EQ(dialogs.shown()[0].text, "Addr 0...5");
        EXPECT_EQ(dialogs.shown()[0].defaultText, before);
        EXPECT_EQ(form.STAddr->text(), c.address);
        EXPECT_EQ(EditFlags.editMasterAddress, c.edit ? 1 : 0);
        form.refreshMasterPanel();
        EXPECT_EQ(at(MasterOffset::masterFlags),
                  (c.flags & 0xF8) | QString(c.address).toInt());  // bits 3-7 kept
        EXPECT_EQ(reqMasterWrite, c.edit ? 1 : 0);
        reqMasterWrite = 0;
    }
}

// The answer is compared with what the label shows when the box closes, not with what was offered.
// The refresh made while the box is open shows 4, so an answer of 4 is not an edit.
TEST_F(MasterPanelTest, AddressDialogComparesWithWhatTheRefreshShowsWhenItCloses) {
    TForm1& form = start();
    readStatus({{MasterOffset::masterFlags, 0x01}});
    form.refreshMasterPanel();
    kv::ScriptedDialogs dialogs;
    DialogAnswer answer = DialogAnswer::ok("4");
    // The link goes on while the box is open: the master now reports address 4.
    answer.whileShown = [&] {
        at(MasterOffset::masterFlags) = 0x04;
        form.refreshMasterPanel();
    };
    dialogs.answer(answer);
    form.STAddrDblClick(form.STAddr);
    EXPECT_EQ(dialogs.shown()[0].defaultText, "1");
    EXPECT_EQ(form.STAddr->text(), "4");
    EXPECT_EQ(EditFlags.editMasterAddress, 0);
}

// Real presses and double clicks on the panel's controls, and the edit each one leads to.
TEST_F(MasterPanelTest, MouseInputOnThePanelMakesItsEdit) {
    TForm1& form = start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ConnectionState = csConnected;  // the address takes input only while a unit is connected
    form.repaintStatusBar();
    // The status offsets of the first slave's state byte and of the master flags byte, which hold
    // the edits checked below.
    constexpr std::size_t slave0 = MasterOffset::slaveStates;
    constexpr std::size_t flags = MasterOffset::masterFlags;
    QSlider* bar = form.LevelBars[7];

    struct Input {
        QWidget* target;
        Qt::MouseButton button;
        bool doubleClick;
        QPoint at;  // null: the middle
    };
    struct Dialog {
        const char* prompt;  // the input box shown, nullptr for none
        const char* offered;
        const char* answer;
    };
    // After the click, the row's status byte is read back following one refresh, together with
    // whether that refresh requested the page write.
    struct Edit {
        const char* text;  // what the control shows afterwards, nullptr: unchecked
        const char* tip;
        std::size_t byte;  // a status byte after the next refresh
        std::uint8_t value;
        bool pageWrite;  // that refresh raises the page-0 write
    };
    struct Row {
        std::string what;
        Input input;
        Dialog dialog;
        Edit edit;
    };
    // Rows that open no box leave all three fields null, so no answer is queued.
    const Dialog none{nullptr, nullptr, nullptr};
    const char* rename = "Max 20 Characters";
    // A right press on a free zone sets 0x40 and 0x01 beside 0x80 and raises a write, while a left
    // press changes nothing. A double click on a zone renames it and leaves its state byte as it
    // was.
    std::vector<Row> rows = {
        {"right press on a free zone",
         {form.ZoneCells[0], Qt::RightButton, false, {}},
         none,
         {nullptr, nullptr, slave0, 0x80 | 0x40 | 0x01, true}},
        {"left press on a free zone",
         {form.ZoneCells[1], Qt::LeftButton, false, {}},
         none,
         {nullptr, nullptr, slave0, 0x80, false}},
        {"double click on a zone",
         {form.ZoneCells[2], Qt::LeftButton, true, {}},
         {rename, "Zone 3", "Hall"},
         {"3", "Hall", slave0, 0x80, false}},
        {"double click on a unit name",
         {form.UnitNameLabels[4], Qt::LeftButton, true, {}},
         {rename, "Unit", "Desk"},
         {"Desk (5)", nullptr, slave0, 0x80, false}},
        {"double click on the address",
         {form.STAddr, Qt::LeftButton, true, {}},
         {"Addr 0...5", "2", "4"},
         {"4", nullptr, flags, 0x04, true}},
        // Right of the thumb, on the groove above the ticks: one page step of 2.
        {"press on a level bar's groove",
         {bar, Qt::LeftButton, false, QPoint(bar->width() - 3, 4)},
         none,
         {nullptr, nullptr, MasterOffset::levels + 7, 2, true}},
    };
    // The default names of the five music sources, offered by their rename boxes.
    const char* const musicNames[] = {"TAPE", "CD", "TUNER", "AUX", "Remote input"};
    for (int i = 0; i < 5; ++i) {
        const bool renames = i < 4;  // the fifth source has no rename dialog
        rows.push_back({"double click on music source " + std::to_string(i + 1),
                        {form.MusicSourceLabels[i], Qt::LeftButton, true, {}},
                        renames ? Dialog{rename, musicNames[i], "Radio"} : none,
                        {renames ? "Radio" : musicNames[i], nullptr, flags, 0x02, false}});
    }

    // Targets are either StaticText or QLabel, and their text is read through whichever cast
    // matches.
    const auto textOf = [](const QWidget* w) {
        if (const auto* t = qobject_cast<const kv::StaticText*>(w))
            return t->text();
        return qobject_cast<const QLabel*>(w)->text();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Slave 0 present with its zones free, master address 2, every level 0.
        readStatus({{slave0, 0x80}, {flags, 0x02}});
        form.refreshMasterPanel();
        EditFlags = TEditFlags{};
        reqMasterWrite = 0;
        kv::ScriptedDialogs dialogs;
        if (row.dialog.answer != nullptr)
            dialogs.answer(DialogAnswer::ok(row.dialog.answer));
        QWidget* target = row.input.target;
        // A null point means a click at the widget's centre. Only the groove press names an exact
        // spot.
        const QPoint point = row.input.at.isNull() ? target->rect().center() : row.input.at;
        if (row.input.doubleClick)
            QTest::mouseDClick(target, row.input.button, {}, point);
        else
            QTest::mouseClick(target, row.input.button, {}, point);

        if (row.dialog.prompt == nullptr) {
            EXPECT_TRUE(dialogs.shown().empty());
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].caption, "Edit box");
            EXPECT_EQ(dialogs.shown()[0].text, row.dialog.prompt);
            EXPECT_EQ(dialogs.shown()[0].defaultText, row.dialog.offered);
        }
        if (row.edit.text != nullptr) {
            EXPECT_EQ(textOf(target), row.edit.text);
        }
        if (row.edit.tip != nullptr) {
            EXPECT_EQ(target->toolTip(), row.edit.tip);
        }
        // The refresh writes the control's edited state into the status and decides whether to
        // request a page write.
        form.refreshMasterPanel();
        EXPECT_EQ(at(row.edit.byte), row.edit.value);
        EXPECT_EQ(reqMasterWrite, row.edit.pageWrite ? 1 : 0);
    }
}
