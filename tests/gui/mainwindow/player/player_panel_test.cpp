// The message player's panel: card and message list, summer-time table and flag, clock
// alignment, playback buttons, and the two layout switches.
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMenuBar>

#include "mainwindow/window_geometry.h"
#include "platform/core/date_format.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/win_color.h"
#include "player_fixture.h"

namespace {

// Tests read the panel's command through this byte of the block that the refresh leaves in
// PlayerStatus, after a click has raised an edit flag.
std::uint8_t commandsOf(const TPlayerStatus& s) {
    return s.bytes[PlayerOffset::commands];
}

// The background is read from the palette's Window role and compared with kv::fromWindowsColor of
// the fixture's constants, while the static texts' color() is compared with the raw constants.
QColor labelColour(const QLabel* label) {
    return label->palette().color(QPalette::Window);
}

}  // namespace

// block() sets bit (n-1)%8 of map byte (n-1)/8 for message n, so message 128 is bit 7 of byte 15.
// The list comes out in ascending order with three-digit names whatever the order given: {100, 7,
// 99, 10} gives 007, 010, 099, 100. The count text turns red only when no item is listed.
TEST_F(PlayerPanelTest, CardFolderAndMessageListFollowTheBlock) {
    struct Case {
        const char* name;
        TPlayerStatus status;
        QStringList items;
        const char *sd, *telk, *num;
        std::uint32_t sdColour, telkColour, numColour;
    };
    const std::uint8_t card = SdState::inserted;
    const Case cases[] = {
        {"messages 1 and 128",
         block({1, 128}),
         {"001.WAV", "128.WAV"},
         "SD card inserted",
         "MSGTELK dir found",
         "2 message in SD card",
         kLightGreen,
         kLightGreen,
         kLightGreen},
        {"digits of every width",
         block({100, 7, 99, 10}),
         {"007.WAV", "010.WAV", "099.WAV", "100.WAV"},
         "SD card inserted",
         "MSGTELK dir found",
         "4 message in SD card",
         kLightGreen,
         kLightGreen,
         kLightGreen},
        {"empty folder",
         block({}),
         {},
         "SD card inserted",
         "MSGTELK dir found",
         "No messages in SD card",
         kLightGreen,
         kLightGreen,
         kLightRed},
        {"no folder",
         block({1, 2}, card),
         {},
         "SD card inserted",
         "MSGTELK dir NOT found",
         "No messages in SD card",
         kLightGreen,
         kLightRed,
         kLightRed},
        {"no card",
         block({1, 2}, 0),
         {},
         "SD card NOT inserted",
         "MSGTELK dir NOT found",
         "No messages in SD card",
         kLightRed,
         kLightRed,
         kLightRed},
    };
    TForm1& form = startPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From a list of other messages, so that every case has to rebuild or empty it.
        readAndRefresh(block({50, 51}));
        // Without this baseline a case that expects an empty list could pass on a list that was
        // never built.
        ASSERT_EQ(form.CBMsgList->count(), 2);
        readAndRefresh(c.status);
        EXPECT_EQ(items(form.CBMsgList), c.items);
        // The first item is selected after each rebuild, and -1 means no selection once the list
        // is emptied.
        EXPECT_EQ(form.CBMsgList->currentIndex(), c.items.isEmpty() ? -1 : 0);
        EXPECT_EQ(form.STMsgSD->text(), c.sd);
        EXPECT_EQ(form.STMsgSD->color(), c.sdColour);
        EXPECT_EQ(form.STMsgTelk->text(), c.telk);
        EXPECT_EQ(form.STMsgTelk->color(), c.telkColour);
        EXPECT_EQ(form.STMsgNum->text(), c.num);
        EXPECT_EQ(form.STMsgNum->color(), c.numColour);
        // Both play buttons follow the list: enabled only when it holds at least one item.
        EXPECT_EQ(form.SPstartHP->isEnabled(), !c.items.isEmpty());
        EXPECT_EQ(form.SPstartCh->isEnabled(), !c.items.isEmpty());
        // Only a byte equal to card plus folder counts as a folder. Then the shown map must equal
        // the block's map; otherwise it must equal a value-initialised map, which the next test
        // relies on to force a rebuild.
        const bool folder =
            c.status.bytes[PlayerOffset::sdState] == (card | SdState::messageFolder);
        const auto map = c.status.messageMap();
        EXPECT_TRUE(folder ? std::equal(map.begin(), map.end(), form.shownMessageMap.begin())
                           : form.shownMessageMap == decltype(form.shownMessageMap){});
    }
}

// The selection survives a read only while the map is unchanged. Any change rebuilds the list and
// puts the selection back on the first item.
TEST_F(PlayerPanelTest, UnchangedMapKeepsTheSelectionAndAMissingCardForcesARebuild) {
    TForm1& form = startPlayer();
    readAndRefresh(block({3, 7, 9}));
    // Index 2 among 003, 007 and 009 is 009.WAV, the item the next read must keep.
    form.CBMsgList->setCurrentIndex(2);
    readAndRefresh(block({3, 7, 9}));
    EXPECT_EQ(form.CBMsgList->currentText(), "009.WAV");

    // A changed map rebuilds the list and selects the first item.
    readAndRefresh(block({3, 7, 9, 11}));
    EXPECT_EQ(form.CBMsgList->currentText(), "003.WAV");
    form.CBMsgList->setCurrentIndex(1);

    // The card goes and comes back with the same messages: the list is built again.
    for (std::uint8_t gone : {std::uint8_t(0), std::uint8_t(SdState::inserted)}) {
        SCOPED_TRACE(int(gone));
        readAndRefresh(block({3, 7, 9, 11}, gone));
        EXPECT_EQ(form.CBMsgList->count(), 0);
        readAndRefresh(block({3, 7, 9, 11}));
        EXPECT_EQ(items(form.CBMsgList), QStringList({"003.WAV", "007.WAV", "009.WAV", "011.WAV"}));
        EXPECT_EQ(form.CBMsgList->currentIndex(), 0);
        // The selection is moved off the first item so that the next round's check of index 0
        // proves a rebuild, not a kept selection.
        form.CBMsgList->setCurrentIndex(1);
    }
}

// The local id packs the three parts into the top three bytes: 0x080A0E00 is 8.10.14. The player's
// table counts as up to date when it is equal or newer, so 8.10.13 is out of date and 9.0.0 is
// not. A local id of 0 counts as up to date even against 0.0.0.
TEST_F(PlayerPanelTest, TableIdIsComparedWithTheLocalTable) {
    struct Case {
        std::array<std::uint8_t, 3> player;
        std::uint32_t local;
        bool upToDate;
        const char* idText;
    };
    const Case cases[] = {
        {{8, 10, 14}, kBuiltInLegalId, true, "Summer legal time ID = 8.10.14"},
        {{0, 0, 0}, kBuiltInLegalId, false, "Summer legal time ID = 0.0.0"},
        {{8, 10, 13}, kBuiltInLegalId, false, "Summer legal time ID = 8.10.13"},
        {{9, 0, 0}, kBuiltInLegalId, true, "Summer legal time ID = 9.0.0"},
        // Compared unsigned: a first part above 127 is a newer table, not a negative number.
        {{200, 1, 1}, kBuiltInLegalId, true, "Summer legal time ID = 200.1.1"},
        {{8, 10, 14}, 0xC80B0900, false, "Summer legal time ID = 8.10.14"},
        // No local table could be read: nothing to offer.
        {{0, 0, 0}, 0, true, "Summer legal time ID = 0.0.0"},
    };
    TForm1& form = startPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idText);
        LegalTableId = c.local;
        TPlayerStatus s = block({1});
        // This replaces the 8, 10, 14 that block() wrote into the id bytes.
        std::copy(c.player.begin(), c.player.end(), s.bytes.begin() + PlayerOffset::legalTableId);
        readAndRefresh(s);
        EXPECT_EQ(form.STMsgLegalRel->text(), c.idText);
        // The update button is enabled exactly when the player's table is older than the local
        // one.
        EXPECT_EQ(form.SPLegalUpdate->isEnabled(), !c.upToDate);
        if (c.upToDate) {
            EXPECT_EQ(form.LabelLegalW->text(),
                      "The 'summer legal time' file is updated to the last version available.");
            EXPECT_EQ(labelColour(form.LabelLegalW), kv::fromWindowsColor(kLightGreen));
        } else {
            // The expected text shows the local version, built from its top three bytes the same
            // way: 0xC80B0900 gives 200.11.9, which is newer than the player's 8.10.14.
            const QString local = QString("%1.%2.%3")
                                      .arg(c.local >> 24)
                                      .arg((c.local >> 16) & 0xFF)
                                      .arg((c.local >> 8) & 0xFF);
            EXPECT_EQ(form.LabelLegalW->text(),
                      "Current 'summer legal time' file is out of date. Press the below button "
                      "to update  the 'summer legal time to ID = " +
                          local);
            EXPECT_EQ(labelColour(form.LabelLegalW), kv::fromWindowsColor(kLightRed));
        }
    }
}

// The refresh handles an update request only while the table is out of date. While it is up to
// date the flag stays raised and reqLegalTableSend stays 0.
TEST_F(PlayerPanelTest, UpdateRequestWaitsForATableOutOfDate) {
    TForm1& form = startPlayer();
    TPlayerStatus current = block({1});
    readAndRefresh(current);
    ASSERT_FALSE(form.SPLegalUpdate->isEnabled());
    // Raised while the table is up to date: kept, nothing sent.
    EditFlags.editLegalUpdate = 1;
    readAndRefresh(current);
    EXPECT_EQ(EditFlags.editLegalUpdate, 1);
    EXPECT_EQ(reqLegalTableSend, 0);

    TPlayerStatus old = block({1});
    // The patch byte 0 makes the player's table 8.10.0, older than the local 8.10.14, so the
    // pending flag is used up and the send is requested.
    old.bytes[PlayerOffset::legalTableId + 2] = 0;
    readAndRefresh(old);
    EXPECT_EQ(EditFlags.editLegalUpdate, 0);
    EXPECT_EQ(reqLegalTableSend, 1);

    // The button: a push, sent even in the first refresh after a connection.
    reqLegalTableSend = 0;
    // In the clock and summer-time tests this flag holds back the block write. Here it must not
    // hold back the table send, and reqPlayerWrite staying 0 shows the send does not go through
    // the block write.
    FirstStatusAfterConnect = 1;
    ASSERT_TRUE(form.SPLegalUpdate->isEnabled());
    click(form.SPLegalUpdate);
    EXPECT_FALSE(form.SPLegalUpdate->down());
    EXPECT_EQ(EditFlags.editLegalUpdate, 1);
    readAndRefresh(old);
    EXPECT_EQ(reqLegalTableSend, 1);
    EXPECT_EQ(reqPlayerWrite, 0);
}

// The run is made with and without the first-status flag. Only the write request depends on it;
// the edited block is the same in both runs.
TEST_F(PlayerPanelTest, ClockAlignmentWritesThePcTimeWithTheCommandBit) {
    for (int first : {0, 1}) {
        SCOPED_TRACE(first);
        reqPlayerWrite = 0;
        TForm1& form = startPlayer();
        TPlayerStatus s = block({1});
        s.bytes[PlayerOffset::clockExtra] = 0x5A;
        // The expected 0x41 is this reported byte with bit 0 added, so the bits already set are
        // kept and not cleared.
        s.bytes[PlayerOffset::commands] = 0x40;  // as the player last reported it
        s.bytes[PlayerOffset::setClock + BcdField::weekday] = 0xA0;
        readAndRefresh(s);
        const QString shownDate = form.STMsgDate->text();
        FirstStatusAfterConnect = first;

        click(form.SPAlign);
        EXPECT_EQ(EditFlags.editPlayerClock, 1);
        // The written time has whole seconds and the refresh may cross a second boundary, so the
        // window is widened by one second each way.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        form.refreshPlayerPanel();
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        const TPlayerStatus w = current();
        EXPECT_EQ(commandsOf(w), 0x41);
        // setClockExtra must carry the 0x5A that the player reported in clockExtra.
        EXPECT_EQ(w.bytes[PlayerOffset::setClockExtra], 0x5A);
        EXPECT_EQ(w.bytes[PlayerOffset::setClock + BcdField::weekday] & 0xF0, 0xA0);
        const ClockValue set = readClock(w.setClock());
        const QDateTime written(QDate(set.year, set.month, set.day),
                                QTime(set.hour, set.minute, set.second));
        EXPECT_TRUE(written >= before && written <= after) << written.toString().toStdString();
        // The weekday follows QDate::dayOfWeek, 1 for Monday up to 7 for Sunday, taken from the
        // written date.
        EXPECT_EQ(set.weekday, written.date().dayOfWeek());
        EXPECT_EQ(reqPlayerWrite, first == 0 ? 1 : 0);
        EXPECT_EQ(EditFlags.editPlayerClock, 0);
        // The refresh that writes the edit leaves the shown texts alone, so the date shown before
        // the click must still be there.
        EXPECT_EQ(form.STMsgDate->text(), shownDate) << "texts untouched in the edit call";
        FirstStatusAfterConnect = 0;
    }
}

// Bytes run second, minute, hour, weekday, day, month, year in BCD. Date and time are checked
// apart: all zero has no valid date but a valid 00:00:00, 31 April fails only the date, and hour
// 24 fails only the time. Each invalid part shows "-".
TEST_F(PlayerPanelTest, ClockShowsDateAndTimeEachOrADash) {
    struct Case {
        const char* name;
        TBcdDateTime clock;  // second, minute, hour, weekday, day, month, year
        bool dateShown, timeShown;
    };
    const Case cases[] = {
        {"valid", {0x59, 0x30, 0x23, 0x07, 0x31, 0x12, 0x24}, true, true},
        {"all zero", {}, false, true},
        {"31 April", {0x00, 0x00, 0x12, 0x01, 0x31, 0x04, 0x24}, false, true},
        {"hour 24", {0x00, 0x00, 0x24, 0x01, 0x01, 0x01, 0x24}, true, false},
    };
    TForm1& form = startPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPlayerStatus s = block({1});
        std::copy(c.clock.begin(), c.clock.end(), s.bytes.begin() + PlayerOffset::clock);
        readAndRefresh(s);
        const ClockValue v = readClock(s.clock());
        // Expected texts come from the same kv formatters and pictures as the panel, built from
        // the decoded clock, so only the choice between text and dash is under test.
        const kv::SystemTime t{v.year, v.month, v.day, v.hour, v.minute, v.second, 0, 0};
        EXPECT_EQ(form.STMsgDate->text(),
                  c.dateShown ? *kv::formatDate(t, kv::kClockDatePicture, 16) : QString("-"));
        EXPECT_EQ(form.STMsgTime->text(),
                  c.timeShown ? *kv::formatTime(t, kv::kClockTimePicture, 9) : QString("-"));
    }
    TPlayerStatus s = block({1});
    // 8:05:09 must show its leading zeros and a dot before the seconds.
    s.bytes[PlayerOffset::clock + BcdField::hour] = 0x08;
    s.bytes[PlayerOffset::clock + BcdField::minute] = 0x05;
    s.bytes[PlayerOffset::clock + BcdField::second] = 0x09;
    readAndRefresh(s);
    EXPECT_EQ(form.STMsgTime->text(), "08:05.09");
    // The clock's validity changes no button; alignment stays available.
    EXPECT_TRUE(form.SPAlign->isEnabled()) << "no button changes with the clock";
}

// A click flips bit 0 of the flag byte and keeps the rest: 0xF0 becomes 0xF1 and 0xF1 becomes
// 0xF0. The command and the write request are given only outside the first refresh after a
// connection; there the block still changes, with commands left at 0.
TEST_F(PlayerPanelTest, SummerTimeFlagEditAndShow) {
    struct Case {
        int first;
        std::uint8_t legalFlag;  // as read
        std::uint8_t written;    // after the click and the refresh
        std::uint8_t commands;
        int request;
        const char* caption;
    };
    const Case cases[] = {
        {0, 0xF0, 0xF1, PlayerCommand::legalFlag, 1, "Enable summer legal time"},
        {0, 0xF1, 0xF0, PlayerCommand::legalFlag, 1, "Disable summer legal time"},
        // First refresh after a connection: the block changes, nothing is sent.
        {1, 0x00, 0x01, 0, 0, "Enable summer legal time"},
    };
    for (const Case& c : cases) {
        // Flag value plus 1000 times the first-status flag gives three distinct traces: 240, 241
        // and 1000.
        SCOPED_TRACE(int(c.legalFlag) + 1000 * c.first);
        reqPlayerWrite = 0;
        TForm1& form = startPlayer();
        TPlayerStatus s = block({1});
        s.bytes[PlayerOffset::legalFlag] = c.legalFlag;
        readAndRefresh(s);
        EXPECT_EQ(form.SPMsgLegal->down(), bool(c.legalFlag & 1));
        FirstStatusAfterConnect = c.first;
        click(form.SPMsgLegal);
        // The caption is set by the click itself, before any refresh, and the refresh then keeps
        // it.
        EXPECT_EQ(form.SPMsgLegal->text(), c.caption);
        EXPECT_EQ(EditFlags.editPlayerLegalTime, 1);
        form.refreshPlayerPanel();
        const TPlayerStatus w = current();
        EXPECT_EQ(w.bytes[PlayerOffset::legalFlag], c.written);
        EXPECT_EQ(commandsOf(w), c.commands);
        EXPECT_EQ(reqPlayerWrite, c.request);
        EXPECT_EQ(EditFlags.editPlayerLegalTime, 0);
        EXPECT_EQ(form.SPMsgLegal->down(), bool(c.written & 1));
        EXPECT_EQ(form.SPMsgLegal->text(), c.caption);
        FirstStatusAfterConnect = 0;
    }
}

// A play click sets the caption and the edit flag at once. The refresh writes the message number
// and command, requests a write and disables the other button.
TEST_F(PlayerPanelTest, StartOnTheHeadphoneThenPlaybackEnds) {
    TForm1& form = startPlayer();
    TPlayerStatus s = block({3, 7, 9});
    readAndRefresh(s);
    ASSERT_TRUE(form.SPstartHP->isEnabled());
    form.CBMsgList->setCurrentIndex(1);
    ASSERT_EQ(form.CBMsgList->currentText(), "007.WAV");

    click(form.SPstartHP);
    EXPECT_TRUE(form.SPstartHP->down());
    EXPECT_EQ(form.SPstartHP->text(), "STOP HeadPhone ||");
    EXPECT_EQ(EditFlags.editPlayHeadphone, 1);
    form.refreshPlayerPanel();
    TPlayerStatus w = current();
    // 7 is the number taken from the selected item 007.WAV, not the combo index 1.
    EXPECT_EQ(w.bytes[PlayerOffset::playMessage], 7);
    EXPECT_EQ(commandsOf(w), PlayerCommand::playHeadphone);
    EXPECT_EQ(reqPlayerWrite, 1);
    EXPECT_EQ(EditFlags.editPlayHeadphone, 0);
    EXPECT_FALSE(form.SPstartCh->isEnabled());

    // The player reports it playing: the headphone button stays down, the other disabled.
    s.bytes[PlayerOffset::sdState] |= SdState::playing;
    // The check is repeated over two reads to show the state holds while playback goes on, not
    // only on the first report.
    for (int read = 0; read < 2; ++read) {
        readAndRefresh(s);
        EXPECT_TRUE(form.SPstartHP->isEnabled());
        EXPECT_TRUE(form.SPstartHP->down());
        EXPECT_EQ(form.SPstartHP->text(), "STOP HeadPhone ||");
        EXPECT_FALSE(form.SPstartCh->isEnabled());
        EXPECT_FALSE(form.SPstartCh->down());
    }
    // Playback ends: both buttons back to play.
    s.bytes[PlayerOffset::sdState] &= ~SdState::playing;
    readAndRefresh(s);
    for (kv::SpeedButton* b : {form.SPstartHP, form.SPstartCh}) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(b->down());
    }
    EXPECT_EQ(form.SPstartHP->text(), "PLAY HeadPhone >");
    EXPECT_EQ(form.SPstartCh->text(), "PLAY Channels >");
    EXPECT_EQ(form.CBMsgList->currentText(), "007.WAV") << "selection kept";
}

// A click on a button that is down raises it and restores its PLAY caption at once. The next
// refresh sends the stop command and enables the headphone button again.
TEST_F(PlayerPanelTest, StopWhilePlayingOnTheChannels) {
    TForm1& form = startPlayer();
    TPlayerStatus s = block({5});
    readAndRefresh(s);
    click(form.SPstartCh);
    form.refreshPlayerPanel();
    TPlayerStatus w = current();
    EXPECT_EQ(w.bytes[PlayerOffset::playMessage], 5);
    EXPECT_EQ(commandsOf(w), PlayerCommand::playChannels);
    EXPECT_FALSE(form.SPstartHP->isEnabled());

    s.bytes[PlayerOffset::sdState] |= SdState::playing;
    readAndRefresh(s);
    EXPECT_TRUE(form.SPstartCh->down());
    EXPECT_EQ(form.SPstartCh->text(), "STOP Channels ||");
    reqPlayerWrite = 0;

    click(form.SPstartCh);
    EXPECT_FALSE(form.SPstartCh->down());
    EXPECT_EQ(form.SPstartCh->text(), "PLAY Channels >");
    EXPECT_EQ(EditFlags.editPlayChannels, 1);
    form.refreshPlayerPanel();
    w = current();
    EXPECT_EQ(commandsOf(w), PlayerCommand::stop);
    EXPECT_EQ(reqPlayerWrite, 1);
    EXPECT_TRUE(form.SPstartHP->isEnabled());
}

// The player may report the playback one read late: the button that started it is the one shown
// playing, and it stops it.
TEST_F(PlayerPanelTest, PlaybackReportedOneReadLateStaysOnTheButtonThatStartedIt) {
    // Pointers to members let one body run for both buttons, each paired with the other button it
    // must keep disabled.
    struct Case {
        const char* name;
        kv::SpeedButton* TForm1::*started;
        kv::SpeedButton* TForm1::*other;
        const char* stopCaption;
    };
    const Case cases[] = {
        {"channels", &TForm1::SPstartCh, &TForm1::SPstartHP, "STOP Channels ||"},
        {"headphone", &TForm1::SPstartHP, &TForm1::SPstartCh, "STOP HeadPhone ||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& form = startPlayer();
        TPlayerStatus s = block({5});
        readAndRefresh(s);
        click(form.*c.started);
        form.refreshPlayerPanel();
        // This read comes after the command but before the player reports playing. The later reads
        // show the playback is still tied to the button that started it.
        readAndRefresh(s);  // not playing yet
        s.bytes[PlayerOffset::sdState] |= SdState::playing;
        for (int read = 0; read < 2; ++read) {
            readAndRefresh(s);
            EXPECT_TRUE((form.*c.started)->down());
            EXPECT_EQ((form.*c.started)->text(), c.stopCaption);
            EXPECT_FALSE((form.*c.other)->down());
            EXPECT_FALSE((form.*c.other)->isEnabled());
        }
        reqPlayerWrite = 0;
        click(form.*c.started);
        form.refreshPlayerPanel();
        EXPECT_EQ(commandsOf(current()), PlayerCommand::stop);
        EXPECT_EQ(reqPlayerWrite, 1);
        s.bytes[PlayerOffset::sdState] &= ~SdState::playing;
        readAndRefresh(s);
        EXPECT_TRUE((form.*c.other)->isEnabled());
    }
}

// With no selection, the click handlers raise no edit flag, even with the button already down as a
// click would leave it. The next refresh then disables and raises both buttons and restores their
// PLAY captions.
TEST_F(PlayerPanelTest, PlayButtonsDoNothingWithoutASelection) {
    TForm1& form = startPlayer();
    readAndRefresh(block({5}));
    form.CBMsgList->setCurrentIndex(-1);
    for (kv::SpeedButton* b : {form.SPstartHP, form.SPstartCh}) {
        // A click that beat the refresh that disables the buttons.
        b->setDown(true);
        // The handlers are called directly with the button already down, as though the click had
        // come before the refresh that disables the buttons.
        if (b == form.SPstartHP)
            form.SPstartHPClick(b);
        else
            form.SPstartChClick(b);
    }
    EXPECT_EQ(EditFlags.editPlayHeadphone, 0);
    EXPECT_EQ(EditFlags.editPlayChannels, 0);
    form.refreshPlayerPanel();
    for (kv::SpeedButton* b : {form.SPstartHP, form.SPstartCh}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->down());
    }
    EXPECT_EQ(form.SPstartHP->text(), "PLAY HeadPhone >");
    EXPECT_EQ(form.SPstartCh->text(), "PLAY Channels >");
    EXPECT_EQ(commandsOf(current()), 0);
}

// setPlayerLayout leaves playerPanelFresh at 1. The first read that finds a message playing
// assigns it to the channels button and clears the flag, and later reads keep it there.
TEST_F(PlayerPanelTest, MessageFoundPlayingAsTheLayoutIsSetCountsAsTheChannels) {
    TForm1& form = startPlayer();
    ASSERT_EQ(form.playerPanelFresh, 1);
    const TPlayerStatus s =
        block({2}, SdState::inserted | SdState::messageFolder | SdState::playing);
    readAndRefresh(s);
    EXPECT_EQ(form.playerPanelFresh, 0);
    EXPECT_FALSE(form.SPstartHP->isEnabled());
    EXPECT_TRUE(form.SPstartCh->isEnabled());
    EXPECT_TRUE(form.SPstartCh->down());
    EXPECT_EQ(form.SPstartCh->text(), "STOP Channels ||");
    // Later reads keep it on the channels; the stop there sends bit 2.
    readAndRefresh(s);
    EXPECT_TRUE(form.SPstartCh->down());
    EXPECT_FALSE(form.SPstartHP->isEnabled());
    click(form.SPstartCh);
    form.refreshPlayerPanel();
    EXPECT_EQ(commandsOf(current()), PlayerCommand::stop);
    EXPECT_TRUE(form.SPstartHP->isEnabled());
}

// Each switch sets size, caption, help context and menus, and shows or hides the player panel.
// Going back restores the master size read right after the window was shown.
TEST_F(PlayerPanelTest, LayoutsSwitchSizeCaptionMenusHelpAndConfigText) {
    TForm1& form = start();
    form.show();
    const QSize masterSize = form.size();
    struct Step {
        bool player;
        QSize size;
        const char* caption;
        int help;
    };
    // The menu bar's height is added so that 350 pixels are left for the client area under it.
    const QSize playerSize(500, form.menuBar()->sizeHint().height() + 350);
    const Step steps[] = {
        {true, playerSize, "VRAX4720 Manager", 5000},
        {false, masterSize, "R4720 Manager", 3000},
        {true, playerSize, "VRAX4720 Manager", 5000},
        {false, masterSize, "R4720 Manager", 3000},
    };
    // This is the frame size in the master layout as start() leaves it, before any switch.
    EXPECT_EQ(form.frameGeometry().size(), QSize(850, 655));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.player);
        form.playerPanelFresh = 0;
        if (s.player)
            form.setPlayerLayout();
        else
            form.setMasterLayout();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.size(), s.size);
        EXPECT_EQ(form.windowTitle(), s.caption);
        EXPECT_EQ(form.HelpContext(), s.help);
        EXPECT_EQ(form.playerPanelFresh, s.player ? 1 : 0);
        EXPECT_EQ(form.playerPanelVisible(), s.player);
        EXPECT_EQ(form.PanelAX->isVisible(), s.player);
        // The player panel covers all of Panel1 in both layouts, whether shown or not.
        EXPECT_EQ(form.PanelAX->geometry(), form.Panel1->rect()) << "fills the client panel";
        for (QMenu* menu : {form.Message1, form.Config1, form.Report1})
            EXPECT_EQ(menu->menuAction()->isEnabled(), !s.player);
        // Status-bar panel 3 is emptied in the player layout and filled again in the master
        // layout.
        EXPECT_EQ(form.statusPanelText(3).isEmpty(), s.player);
    }
}
