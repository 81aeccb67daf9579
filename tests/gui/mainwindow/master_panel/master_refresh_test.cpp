// The master panel refresh: what it shows of MasterStatus, and how it turns the edit marks into
// status bytes and write requests.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

#include "data/bcd_date_time.h"
#include "mainwindow/drop_down_combo.h"
#include "master_panel_fixture.h"
#include "platform/core/date_format.h"

namespace {

constexpr std::size_t slaveFlags(int s) {
    return MasterOffset::slaveStates + 2 * std::size_t(s);
}
constexpr std::size_t slaveGroupAt(int s) {
    return slaveFlags(s) + 1;
}
constexpr std::size_t unitAt(int u) {
    return MasterOffset::unitStates + std::size_t(u);
}

}  // namespace

TEST_F(MasterPanelTest, ConstructorShowsAnEmptyMaster) {
    TForm1& form = start();
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(form.ZoneRowLabels[s]->color(), colour::absent);
        EXPECT_EQ(form.OutRowLabels[s]->color(), colour::absent);
        EXPECT_EQ(form.InRowLabels[s]->color(), colour::absent);
        EXPECT_EQ(form.GroupLabels[s]->text(), "");
    }
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(form.ZoneCells[i]->color(), colour::absent) << i;
    EXPECT_EQ(form.LevelBars[0]->value(), 20);
    EXPECT_EQ(form.LevelBars[1]->value(), 20);
    EXPECT_EQ(form.LevelBars[2]->value(), 0);
    EXPECT_EQ(form.STAddr->text(), "0");
    EXPECT_EQ(form.STMDate->text(), "-");
    EXPECT_EQ(form.STMTime->text(), "-");
    EXPECT_FALSE(form.SPTime->isEnabled());
    EXPECT_FALSE(form.SPLegalTime->isEnabled());
    EXPECT_EQ(form.STUnitAtt->text(), "None");
    EXPECT_EQ(form.STMsgAtt->text(), "-");
    EXPECT_FALSE(requestsRaised());
    // The bars moved to 20 by the refresh itself left no edit behind.
    for (const TLevelFlag& flag : EditFlags.levelFlags) {
        EXPECT_EQ(flag.changed, 0);
        EXPECT_EQ(flag.ignoreEcho, 0);
    }
}

TEST_F(MasterPanelTest, ZoneCellsShowBusyMusicFreeAndAbsentSlaves) {
    TForm1& form = start();
    // Slave 0: music on zones 0 and 2, zone 1 busy, zone 2 busy too (busy wins over music).
    // Slave 1: absent, with music bits and busy bits that must not show.
    // Slave 5: present, nothing on.
    readStatus({{slaveFlags(0), 0x80 | 0x05},
                {slaveFlags(1), 0x3F},
                {slaveFlags(5), 0xC0},
                {MasterOffset::zoneBusy, 0x06 | 0x80},  // bits 1, 2 (slave 0), bit 7 (slave 1)
                {MasterOffset::zoneBusy + 4, 0x08}});   // bit 35: slave 5, zone 5
    form.refreshMasterPanel();
    struct Case {
        int cell;
        std::uint32_t colour;
    };
    const Case cases[] = {{0, colour::blue},   {1, colour::red},     {2, colour::red},
                          {3, colour::green},  {5, colour::green},   {6, colour::absent},
                          {7, colour::absent}, {11, colour::absent}, {30, colour::green},
                          {35, colour::red}};
    for (const Case& c : cases)
        EXPECT_EQ(form.ZoneCells[c.cell]->color(), c.colour) << "cell " << c.cell;
    EXPECT_EQ(form.ZoneRowLabels[0]->color(), colour::white);
    EXPECT_EQ(form.ZoneRowLabels[1]->color(), colour::absent);
    EXPECT_EQ(form.ZoneRowLabels[5]->color(), colour::white);
    EXPECT_FALSE(requestsRaised());

    // The slave goes away: its row turns absent again.
    readStatus({});
    form.refreshMasterPanel();
    EXPECT_EQ(form.ZoneRowLabels[0]->color(), colour::absent);
    EXPECT_EQ(form.ZoneCells[0]->color(), colour::absent);
}

TEST_F(MasterPanelTest, ZoneMusicEditWritesTheCellColoursAndKeepsBusyZonesAsRead) {
    TForm1& form = start();
    // Slave 0 present: music on zone 1 (busy), zone 3 busy without music; slave 2 present with
    // music on zone 4; slave 1 absent with bits that must stay.
    const std::uint8_t absentSlave = 0x15;
    readStatus({{slaveFlags(0), 0x80 | 0x02},
                {slaveFlags(1), absentSlave},
                {slaveFlags(2), 0x80 | 0x10},
                {MasterOffset::zoneBusy, 0x02 | 0x08}});
    form.refreshMasterPanel();

    struct Click {
        int cell;
        Qt::MouseButton button;
        std::uint32_t after;
    };
    const Click clicks[] = {
        {0, Qt::LeftButton, colour::green},    // a left press only serves the rename
        {1, Qt::RightButton, colour::red},     // busy: nothing happens
        {6, Qt::RightButton, colour::absent},  // absent slave: nothing happens
        {0, Qt::RightButton, colour::blue},    // music on
        {16, Qt::RightButton, colour::green},  // slave 2, zone 4: music off
    };
    for (const Click& c : clicks) {
        form.changeMusica(form.ZoneCells[c.cell], c.button, {}, 1, 1);
        EXPECT_EQ(form.ZoneCells[c.cell]->color(), c.after) << "cell " << c.cell;
    }
    EXPECT_EQ(EditFlags.editZoneMusic, 1);
    // The handler inverted the bits itself, with bit 6 set.
    EXPECT_EQ(at(slaveFlags(0)), 0x80 | 0x40 | 0x03);
    EXPECT_EQ(at(slaveFlags(2)), 0x80 | 0x40);

    // A page read lands before the refresh and wipes the handler's bits: the refresh rebuilds
    // them from the colours.
    readStatus({{slaveFlags(0), 0x80 | 0x02},
                {slaveFlags(1), absentSlave},
                {slaveFlags(2), 0x80 | 0x10},
                {MasterOffset::zoneBusy, 0x02 | 0x08}});
    form.refreshMasterPanel();
    EXPECT_EQ(at(slaveFlags(0)), 0x80 | 0x40 | 0x01 | 0x02);  // zone 1 busy: its bit as read
    EXPECT_EQ(at(slaveFlags(1)), absentSlave);                // no cell written, no bit 6
    EXPECT_EQ(at(slaveFlags(2)), 0x80 | 0x40);
    EXPECT_EQ(EditFlags.editZoneMusic, 0);
    EXPECT_EQ(reqMasterWrite, 1);
    EXPECT_EQ(reqMasterClockWrite, 0);
}

TEST_F(MasterPanelTest, OutputAndInputCellsFollowTheCardsAndTheirActiveLines) {
    TForm1& form = start();
    // Unit 0 an I/O card, unit 1 a desk unit (bit 7 clear), unit 2 a card marked absent: the
    // matrices look at bit 7 alone.
    readStatus({{unitAt(0), 0xA0},
                {unitAt(1), 0x25},
                {unitAt(2), 0x80},
                {MasterOffset::outActive, 0x01 | 0x40},  // out 0 (card 0), out 6 (unit 1)
                {MasterOffset::outActive + 1, 0x10},     // out 12: card 2, line 0
                {MasterOffset::inActive, 0x20}});        // in 5: card 0, line 5
    form.refreshMasterPanel();
    struct Case {
        std::array<kv::StaticText*, 36>& cells;
        std::array<kv::StaticText*, 6>& rows;
        int cell;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {form.OutCells, form.OutRowLabels, 0, colour::red},
        {form.OutCells, form.OutRowLabels, 1, colour::green},
        {form.OutCells, form.OutRowLabels, 6, colour::absent},
        {form.OutCells, form.OutRowLabels, 12, colour::red},
        {form.OutCells, form.OutRowLabels, 13, colour::green},
        {form.InCells, form.InRowLabels, 5, colour::red},
        {form.InCells, form.InRowLabels, 0, colour::green},
        {form.InCells, form.InRowLabels, 12, colour::green},
        {form.InCells, form.InRowLabels, 35, colour::absent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cells[c.cell]->color(), c.colour) << "cell " << c.cell;
        const std::uint32_t row = c.colour == colour::absent ? colour::absent : colour::white;
        EXPECT_EQ(c.rows[c.cell / 6]->color(), row) << "row of cell " << c.cell;
    }
}

TEST_F(MasterPanelTest, LevelsMoveTheBarsWithoutEchoAndUserMovesAreStored) {
    TForm1& form = start();
    struct Case {
        int t;
        std::uint8_t level;
        int position;
    };
    // Shown positions: 20 - level on the two vertical bars; levels beyond 20 are clamped.
    const Case cases[] = {{0, 0, 20},   {0, 15, 5},   {1, 20, 0}, {1, 3, 17}, {2, 7, 7},
                          {11, 20, 20}, {13, 25, 20}, {0, 30, 0}, {12, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " level " << int(c.level));
        readStatus({{MasterOffset::levels + std::size_t(c.t), c.level}});
        form.refreshMasterPanel();
        EXPECT_EQ(form.LevelBars[c.t]->value(), c.position);
        for (const TLevelFlag& flag : EditFlags.levelFlags) {
            EXPECT_EQ(flag.changed, 0);
            EXPECT_EQ(flag.ignoreEcho, 0);
        }
        EXPECT_FALSE(requestsRaised());
    }

    // A user move: byte = 20 - position on the vertical bars, the position on the others.
    struct Move {
        int t;
        int position;
        std::uint8_t stored;
    };
    const Move moves[] = {{0, 5, 15}, {1, 2, 18}, {7, 12, 12}, {13, 3, 3}};
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "t " << m.t << " position " << m.position);
        readStatus({});
        form.refreshMasterPanel();
        reqMasterWrite = 0;
        form.LevelBars[m.t]->setValue(m.position);
        EXPECT_EQ(EditFlags.levelFlags[m.t].changed, 1);
        form.refreshMasterPanel();
        EXPECT_EQ(MasterStatus.level(m.t), m.stored);
        EXPECT_EQ(EditFlags.levelFlags[m.t].changed, 0);
        EXPECT_EQ(reqMasterWrite, 1);
        EXPECT_EQ(reqMasterClockWrite, 0);
    }
}

TEST_F(MasterPanelTest, AnOutOfRangeLevelLeavesNoEchoMarkForTheNextUserMove) {
    TForm1& form = start();
    readStatus({{MasterOffset::levels + 13, 20}});
    form.refreshMasterPanel();
    ASSERT_EQ(form.LevelBars[13]->value(), 20);
    // The bar cannot go past 20: no move, and no mark may stay raised.
    readStatus({{MasterOffset::levels + 13, 40}});
    form.refreshMasterPanel();
    EXPECT_EQ(EditFlags.levelFlags[13].ignoreEcho, 0);
    form.LevelBars[13]->setValue(4);
    EXPECT_EQ(EditFlags.levelFlags[13].changed, 1);
    form.refreshMasterPanel();
    EXPECT_EQ(MasterStatus.level(13), 4);
    EXPECT_EQ(reqMasterWrite, 1);
}

TEST_F(MasterPanelTest, UnitRowsShowKindLineAndPriority) {
    TForm1& form = start();
    struct Case {
        std::uint8_t state;
        const char* text;
        bool present;
        int picture;  // of ILunit
    };
    const Case cases[] = {
        {0x65, "5 / B", true, 1},  // desk unit, line B, priority 5
        {0x20, "0 / A", true, 1},
        {0x3F, "7 / A", true, 1},  // bits 3-4 mean nothing
        {0xE0, "B", true, 0},      // I/O card on line B: the letter alone
        {0xA7, "A", true, 0},
        {0xC5, "", false, 0},  // bit 5 clear: nothing there whatever the rest
        {0x00, "", false, 0},
    };
    for (int u = 0; u < int(std::size(cases)); ++u)
        at(unitAt(u)) = cases[u].state;
    form.refreshMasterPanel();
    for (int u = 0; u < int(std::size(cases)); ++u) {
        const Case& c = cases[u];
        SCOPED_TRACE(testing::Message() << "state 0x" << std::hex << int(c.state));
        EXPECT_EQ(form.UnitPtyLabels[u]->text(), c.text);
        const std::uint32_t expected = c.present ? colour::green : colour::absent;
        EXPECT_EQ(form.UnitPtyLabels[u]->color(), expected);
        EXPECT_EQ(form.UnitNameLabels[u]->color(), expected);
        EXPECT_EQ(form.UnitIcons[u]->isHidden(), !c.present);
        if (c.present) {
            EXPECT_EQ(form.UnitIcons[u]->pixmap().toImage(), form.ILunit[c.picture].toImage());
        }
        // The names come from the name lists, never from the status.
        EXPECT_EQ(form.UnitNameLabels[u]->text(), QStringLiteral("Unit (%1)").arg(u + 1));
    }

    // A card replaced by a desk unit changes its picture; a unit that goes is hidden again.
    at(unitAt(3)) = 0x22;
    at(unitAt(0)) = 0x00;
    form.refreshMasterPanel();
    EXPECT_EQ(form.UnitIcons[3]->pixmap().toImage(), form.ILunit[1].toImage());
    EXPECT_EQ(form.UnitPtyLabels[3]->text(), "2 / A");
    EXPECT_TRUE(form.UnitIcons[0]->isHidden());
    EXPECT_EQ(form.UnitPtyLabels[0]->text(), "");
}

TEST_F(MasterPanelTest, ActiveSourceAndMessageTexts) {
    TForm1& form = start();
    struct Case {
        std::uint8_t source, number, message;
        const char* unitText;
        const char* ptyText;
        const char* messageText;
        bool active, playing;
    };
    const Case cases[] = {
        {0x25, 3, 0x00, "Remote 3", "1", "-", true, false},
        {0x06, 3, 0x85, "None", "", "Message 5", false, true},  // bit 7 of the message ignored
        {0xE1, 12, 0x7F, "Unit 12", "7", "Message 127", true, true},
        {0x02, 0, 0x80, "Input 0", "0", "-", true, false},
        {0x43, 2, 0x01, "VOX 2", "2", "Message 1", true, true},
        {0x64, 200, 0x00, "Timer event 200", "3", "-", true, false},
        {0xFF, 9, 0x00, "None", "", "-", false, false},
        {0x00, 9, 0x00, "None", "", "-", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitText);
        readStatus({{MasterOffset::activeSource, c.source},
                    {MasterOffset::activeNumber, c.number},
                    {MasterOffset::activeMessage, c.message}});
        form.refreshMasterPanel();
        EXPECT_EQ(form.STUnitAtt->text(), c.unitText);
        EXPECT_EQ(form.STPtyAtt->text(), c.ptyText);
        EXPECT_EQ(form.STUnitAtt->color(), c.active ? colour::red : colour::green);
        EXPECT_EQ(form.STPtyAtt->color(), c.active ? colour::red : colour::green);
        EXPECT_EQ(form.STMsgAtt->text(), c.messageText);
        EXPECT_EQ(form.STMsgAtt->color(), c.playing ? colour::red : colour::green);
    }
}

TEST_F(MasterPanelTest, AddressGroupsVoxMetersAndTogglesShowTheStatus) {
    TForm1& form = start();
    readStatus({{MasterOffset::masterFlags, 0x87},  // address 7 shown as it is, chime on
                {slaveFlags(0), 0x80},
                {slaveGroupAt(0), 0x85},  // bit 7 cleared
                {slaveFlags(1), 0x80},
                {slaveGroupAt(1), 0x09},  // above 5, shown as it is
                {slaveGroupAt(2), 0x03},  // absent slave: no group
                {MasterOffset::vox1Level, 13},
                {MasterOffset::vox2Level, 33},
                {MasterOffset::musicFlags, 0x80},
                {MasterOffset::clockWeekday, 0x80}});
    form.refreshMasterPanel();
    EXPECT_EQ(form.STAddr->text(), "7");
    EXPECT_EQ(form.GroupLabels[0]->text(), "5");
    EXPECT_EQ(form.GroupLabels[0]->color(), colour::white);
    EXPECT_EQ(form.GroupLabels[1]->text(), "9");
    EXPECT_EQ(form.GroupLabels[2]->text(), "");
    EXPECT_EQ(form.GroupLabels[2]->color(), colour::absent);
    EXPECT_EQ(form.prBar1->value(), 13);
    EXPECT_EQ(form.prBar2->value(), 20);

    struct Toggle {
        kv::SpeedButton* button;
        const char* downCaption;
        const char* upCaption;
    };
    const Toggle toggles[] = {
        {form.SPChime, "ON", "OFF"},
        {form.SPMoR, "ON", "OFF"},
        {form.SPLegalTime, "Enable summer legal time", "Disable summer legal time"}};
    for (const Toggle& t : toggles) {
        EXPECT_TRUE(t.button->down());
        EXPECT_EQ(t.button->text(), t.downCaption);
    }
    readStatus({{MasterOffset::masterFlags, 0x7A}});  // every bit but the chime
    at(MasterOffset::musicFlags) = 0x7F;
    at(MasterOffset::clockWeekday) = 0x7F;
    form.refreshMasterPanel();
    EXPECT_EQ(form.STAddr->text(), "2");
    for (const Toggle& t : toggles) {
        EXPECT_FALSE(t.button->down());
        EXPECT_EQ(t.button->text(), t.upCaption);
    }
    EXPECT_FALSE(requestsRaised());
}

TEST_F(MasterPanelTest, MusicSourceFollowsTheStatusUnlessTheListIsOpen) {
    TForm1& form = start();
    struct Case {
        std::uint8_t flags;
        int listOpen;
        int index;  // of CbMusicAtt afterwards
        int source;
    };
    const Case cases[] = {
        {0x03, 0, 3, 3}, {0x86, 0, -1, 6},  // 5 to 7 select no item
        {0xF1, 0, 1, 1}, {0x04, 1, 1, 1},   // the open list is left alone
        {0x04, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << int(c.flags));
        EditFlags.musicListOpen = c.listOpen;
        readStatus({{MasterOffset::musicFlags, c.flags}});
        form.refreshMasterPanel();
        EXPECT_EQ(form.CbMusicAtt->currentIndex(), c.index);
        EXPECT_EQ(form.MusicSource, c.source);
    }
    EXPECT_FALSE(requestsRaised());

    // The user picks a source: bits 0-2 take it, bits 3-7 are kept.
    readStatus({{MasterOffset::musicFlags, 0xFC}});
    form.CbMusicAtt->setCurrentIndex(2);
    form.CbMusicAttChange(form.CbMusicAtt);
    form.refreshMasterPanel();
    EXPECT_EQ(at(MasterOffset::musicFlags), 0xFA);
    EXPECT_EQ(EditFlags.editMusicSource, 0);
    EXPECT_EQ(reqMasterWrite, 1);
}

TEST_F(MasterPanelTest, ChimeAndClockInOneRefreshRaiseBothRequests) {
    TForm1& form = start();
    form.enableMasterControls(true);
    // A clock that formats: clock alignment is possible.
    readStatus({{MasterOffset::masterFlags, 0x03},
                {MasterOffset::page1 + 5, 0x5A},
                {MasterOffset::clock + BcdField::day, 0x01},
                {MasterOffset::clock + BcdField::month, 0x01}});
    form.refreshMasterPanel();
    form.SPChime->click();
    form.SPTime->click();
    ASSERT_EQ(EditFlags.editChime, 1);
    ASSERT_EQ(EditFlags.editMasterClock, 1);
    form.refreshMasterPanel();
    EXPECT_EQ(at(MasterOffset::masterFlags), 0x83);
    EXPECT_EQ(reqMasterWrite, 1);
    EXPECT_EQ(reqMasterClockWrite, 1);
    EXPECT_EQ(EditFlags.editChime, 0);
    EXPECT_EQ(EditFlags.editMasterClock, 0);
    EXPECT_EQ(at(MasterOffset::page1 + 5), 0x5A);  // the rest of page 1 goes back as read
}

TEST_F(MasterPanelTest, SummerTimeAndClockAlignmentInOneRefreshKeepTheFlag) {
    TForm1& form = start();
    form.enableMasterControls(true);
    // A valid clock with the flag clear: the button is up.
    readStatus({{MasterOffset::clock + BcdField::day, 0x01},
                {MasterOffset::clock + BcdField::month, 0x01},
                {MasterOffset::clock + BcdField::weekday, 0x76}});  // bits 4-6 kept by a write
    form.refreshMasterPanel();
    ASSERT_FALSE(form.SPLegalTime->down());
    form.SPLegalTime->click();
    form.SPTime->click();
    ASSERT_EQ(EditFlags.editMasterLegalTime, 1);
    ASSERT_EQ(EditFlags.editMasterClock, 1);

    const kv::SystemTime before = kv::localTimeNow();
    form.refreshMasterPanel();
    const kv::SystemTime after = kv::localTimeNow();

    const std::uint8_t weekdayByte = at(MasterOffset::clockWeekday);
    EXPECT_EQ(weekdayByte & 0xF0, 0xF0);  // the summer-time flag and bits 4-6
    const auto sunday7 = [](int dayOfWeek) { return dayOfWeek == 0 ? 7 : dayOfWeek; };
    const int weekday = weekdayByte & 0x0F;
    EXPECT_TRUE(weekday == sunday7(before.dayOfWeek) || weekday == sunday7(after.dayOfWeek));
    const ClockValue written = readClock(std::as_const(MasterStatus).clock());
    EXPECT_TRUE(written.year == before.year || written.year == after.year);
    EXPECT_TRUE(written.day == before.day || written.day == after.day);
    EXPECT_TRUE(written.hour == before.hour || written.hour == after.hour);
    EXPECT_EQ(reqMasterClockWrite, 1);
    EXPECT_EQ(reqMasterWrite, 0);
    // The texts stay as they were until the clock is shown again.
    EXPECT_EQ(form.STMTime->text(), "00:00.00");
}

TEST_F(MasterPanelTest, ClockTextsAndClockButtonsFollowTheClockBytes) {
    TForm1& form = start();
    struct Case {
        TBcdDateTime clock;  // second, minute, hour, weekday, day, month, year
        bool dateFormats;
        const char* time;
    };
    const Case cases[] = {
        {{0x30, 0x59, 0x23, 0x85, 0x15, 0x03, 0x24}, true, "23:59.30"},  // summer time set
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, false, "-"},        // all zero
        {{0x00, 0x00, 0x25, 0x01, 0x01, 0x01, 0x24}, true, "-"},         // hour 25
        {{0x00, 0x00, 0x12, 0x01, 0x29, 0x02, 0x23}, false, "-"},        // 29/02/2023
        {{0x00, 0x00, 0x12, 0x01, 0x29, 0x02, 0x24}, true, "12:00.00"},  // a leap year
        {{0x00, 0x00, 0x12, 0x01, 0x31, 0x04, 0x24}, false, "-"},        // 31 April
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        MasterStatus = TMasterStatus{};
        std::copy(c.clock.begin(), c.clock.end(), MasterStatus.clock().begin());
        form.refreshMasterPanel();
        kv::SystemTime t;
        t.year = 2000 + bcdValue(c.clock[6]);
        t.month = bcdValue(c.clock[5]);
        t.day = bcdValue(c.clock[4]);
        const auto date = kv::formatDate(t, kv::kClockDatePicture, 16);
        ASSERT_EQ(date.has_value(), c.dateFormats);
        EXPECT_EQ(form.STMDate->text(), date.value_or("-"));
        EXPECT_EQ(form.STMTime->text(), c.time);
        EXPECT_EQ(form.SPTime->isEnabled(), c.dateFormats);
        EXPECT_EQ(form.SPLegalTime->isEnabled(), c.dateFormats);
    }
}

TEST_F(MasterPanelTest, EditsInTheFirstRefreshAfterIdentificationAreNeverSent) {
    TForm1& form = start();
    form.enableMasterControls(true);
    readStatus({{slaveFlags(0), 0x80}});
    form.refreshMasterPanel();
    // Edits made before the master was identified.
    form.LevelBars[4]->setValue(9);
    form.changeMusica(form.ZoneCells[2], Qt::RightButton, {}, 0, 0);
    form.SPChime->click();
    form.SPLegalTime->click();
    form.SPTime->click();
    FirstStatusAfterConnect = 1;
    form.refreshMasterPanel();
    EXPECT_EQ(FirstStatusAfterConnect, 0);
    EXPECT_FALSE(requestsRaised());
    // The edits went into the status and were consumed.
    EXPECT_EQ(MasterStatus.level(4), 9);
    EXPECT_EQ(at(slaveFlags(0)), 0x80 | 0x40 | 0x04);
    EXPECT_EQ(at(MasterOffset::masterFlags), 0x80);
    EXPECT_EQ(EditFlags.levelFlags[4].changed, 0);
    EXPECT_EQ(EditFlags.editZoneMusic, 0);
    EXPECT_EQ(EditFlags.editChime, 0);
    EXPECT_EQ(EditFlags.editMasterLegalTime, 0);
    EXPECT_EQ(EditFlags.editMasterClock, 0);

    // The next read replaces them, and the panel shows the master's values again.
    readStatus({{slaveFlags(0), 0x80}});
    form.refreshMasterPanel();
    EXPECT_FALSE(requestsRaised());
    EXPECT_EQ(form.LevelBars[4]->value(), 0);
    EXPECT_EQ(form.ZoneCells[2]->color(), colour::green);
    EXPECT_FALSE(form.SPChime->down());

    // From now on an edit is sent.
    form.LevelBars[4]->setValue(6);
    form.refreshMasterPanel();
    EXPECT_EQ(reqMasterWrite, 1);
}
