// TForm1: the message-player layout and the player panel refresh, which shows PlayerStatus and
// turns the panel's edit marks into fields, command bits and requests for the link.
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStringList>
#include <mutex>

#include "data/dati.h"
#include "mainwindow/form1.h"
#include "mainwindow/player_panel_texts.h"
#include "mainwindow/window_geometry.h"
#include "platform/core/date_format.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/win_color.h"
#include "platform/gui/window_frame.h"

using namespace player_panel;

namespace {

// Sizes of the date and time texts with their end marks, as the master panel uses them.
constexpr std::size_t kDateTextCapacity = 16;
constexpr std::size_t kTimeTextCapacity = 9;

void setState(kv::StaticText* text, const QString& caption, std::uint32_t colour) {
    text->setText(caption);
    text->setColor(colour);
}

// A label's background colour, set only when it changes (a palette change re-polishes).
void setLabelColour(QLabel* label, std::uint32_t colour) {
    const QColor wanted = kv::fromWindowsColor(colour);
    if (label->autoFillBackground() && label->palette().color(QPalette::Window) == wanted)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, wanted);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void setPlayButton(kv::SpeedButton* button, bool enabled, bool down, const char* caption) {
    button->setEnabled(enabled);
    button->setDown(down);
    button->setText(QString::fromLatin1(caption));
}

void clearMessageList(TForm1& f) {
    if (f.CBMsgList->count() > 0) {
        const QSignalBlocker quiet(f.CBMsgList);
        f.CBMsgList->clear();
    }
}

void noMessages(TForm1& f) {
    f.SPstartHP->setEnabled(false);
    f.SPstartCh->setEnabled(false);
    setState(f.STMsgNum, kNoMessagesText, kLightRed);
}

// Step 1: a clock alignment, or the player's clock shown.
void refreshPlayerClock(TForm1& f, TPlayerStatus& status) {
    if (EditFlags.editPlayerClock) {
        const kv::SystemTime now = kv::localTimeNow();
        writeClock(status.setClock(), ClockValue{now.year, now.month, now.day, now.dayOfWeek,
                                                 now.hour, now.minute, now.second});
        status.bytes[PlayerOffset::setClockExtra] = status.bytes[PlayerOffset::clockExtra];
        status.addCommand(PlayerCommand::setClock);
        if (FirstStatusAfterConnect == 0)
            reqPlayerWrite = 1;
        EditFlags.editPlayerClock = 0;
        return;
    }
    const ClockValue c = readClock(status.clock());
    const kv::SystemTime t{c.year, c.month, c.day, c.hour, c.minute, c.second, 0, 0};
    const auto date = kv::formatDate(t, kv::kClockDatePicture, kDateTextCapacity);
    const auto time = kv::formatTime(t, kv::kClockTimePicture, kTimeTextCapacity);
    f.STMsgDate->setText(date.value_or(kNoValueText));
    f.STMsgTime->setText(time.value_or(kNoValueText));
}

// Step 2: the SD card, its message folder and the message list.
void refreshMessageList(TForm1& f, const TPlayerStatus& status) {
    const std::uint8_t sd = status.bytes[PlayerOffset::sdState];
    if (!(sd & SdState::inserted)) {
        f.shownMessageMap.fill(0);
        setState(f.STMsgSD, kNoCardText, kLightRed);
        clearMessageList(f);
        setState(f.STMsgTelk, kNoFolderText, kLightRed);
        noMessages(f);
        return;
    }
    setState(f.STMsgSD, kCardText, kLightGreen);
    if (!(sd & SdState::messageFolder)) {
        clearMessageList(f);
        f.shownMessageMap.fill(0);
        setState(f.STMsgTelk, kNoFolderText, kLightRed);
        noMessages(f);
        return;
    }
    setState(f.STMsgTelk, kFolderText, kLightGreen);

    const auto map = status.messageMap();
    bool changed = false;
    for (std::size_t i = 0; i < kMessageMapSize; ++i) {
        if (f.shownMessageMap[i] != map[i]) {
            f.shownMessageMap[i] = map[i];
            changed = true;
        }
    }
    // Rebuilt only when the map changed: this keeps the user's selection between reads.
    if (changed) {
        QStringList items;
        for (int n = 1; n <= kMessageMapCount; ++n) {
            if (status.hasMessage(n))
                items << messageItemText(n);
        }
        const QSignalBlocker quiet(f.CBMsgList);
        f.CBMsgList->clear();
        f.CBMsgList->addItems(items);
        f.CBMsgList->model()->sort(0);  // a sorted list, whatever order the items came in
        f.CBMsgList->setCurrentIndex(items.isEmpty() ? -1 : 0);
    }
    if (f.CBMsgList->count() > 0)
        setState(f.STMsgNum, messageCountText(f.CBMsgList->count()), kLightGreen);
    else
        noMessages(f);
}

// Steps 3 to 5: the player's table ID, its summer-time flag and whether its table is current.
void refreshLegalTable(TForm1& f, TPlayerStatus& status) {
    const std::uint32_t playerId = status.legalTableId();
    f.STMsgLegalRel->setText(legalIdText(playerId));

    auto& legalFlag = status.bytes[PlayerOffset::legalFlag];
    if (EditFlags.editPlayerLegalTime) {
        legalFlag =
            static_cast<std::uint8_t>(f.SPMsgLegal->down() ? (legalFlag | kPlayerSummerTime)
                                                           : (legalFlag & ~kPlayerSummerTime));
        if (FirstStatusAfterConnect == 0) {
            status.addCommand(PlayerCommand::legalFlag);
            reqPlayerWrite = 1;
        }
        EditFlags.editPlayerLegalTime = 0;
    }
    const bool summer = legalFlag & kPlayerSummerTime;
    f.SPMsgLegal->setDown(summer);
    f.SPMsgLegal->setText(summer ? kSummerOnCaption : kSummerOffCaption);

    if (playerId >= LegalTableId) {
        f.LabelLegalW->setText(kTableCurrentText);
        setLabelColour(f.LabelLegalW, kLightGreen);
        f.SPLegalUpdate->setEnabled(false);
        return;
    }
    f.LabelLegalW->setText(tableOutOfDateText(LegalTableId));
    setLabelColour(f.LabelLegalW, kLightRed);
    f.SPLegalUpdate->setEnabled(true);
    if (EditFlags.editLegalUpdate) {
        reqLegalTableSend = 1;  // sent whatever FirstStatusAfterConnect says
        EditFlags.editLegalUpdate = 0;
    }
}

// Starts or stops a message on one output; `other` is the button of the other output.
void playOrStop(TForm1& f, TPlayerStatus& status, kv::SpeedButton* button, kv::SpeedButton* other,
                std::uint8_t playCommand) {
    if (button->down()) {
        status.bytes[PlayerOffset::playMessage] =
            static_cast<std::uint8_t>(f.CBMsgList->currentText().left(3).toInt());
        status.addCommand(playCommand);
        other->setEnabled(false);
        f.playbackButton = button;
        f.playbackSeen = false;
    } else {
        status.addCommand(PlayerCommand::stop);
        other->setEnabled(true);
        f.playbackButton = nullptr;
    }
    reqPlayerWrite = 1;  // whatever FirstStatusAfterConnect says
}

// Step 6: the playback buttons, the first case that applies. The button that started the
// playback is the one shown playing: the player may report it a read late, after a read that
// raised both buttons. Without one, the button left disabled while the other plays tells.
void refreshPlayback(TForm1& f, TPlayerStatus& status) {
    const bool playing = status.bytes[PlayerOffset::sdState] & SdState::playing;
    if (f.CBMsgList->currentIndex() < 0) {
        setPlayButton(f.SPstartHP, false, false, kPlayHeadphoneCaption);
        setPlayButton(f.SPstartCh, false, false, kPlayChannelsCaption);
    } else if (f.playerPanelFresh == 1 && playing) {
        // Found playing as the layout was set: taken as playing on the channels.
        f.SPstartHP->setEnabled(false);
        setPlayButton(f.SPstartCh, true, true, kStopChannelsCaption);
        f.playbackButton = f.SPstartCh;
        f.playbackSeen = true;
    } else if (EditFlags.editPlayHeadphone) {
        playOrStop(f, status, f.SPstartHP, f.SPstartCh, PlayerCommand::playHeadphone);
        EditFlags.editPlayHeadphone = 0;
    } else if (EditFlags.editPlayChannels) {
        playOrStop(f, status, f.SPstartCh, f.SPstartHP, PlayerCommand::playChannels);
        EditFlags.editPlayChannels = 0;
    } else if (playing) {
        if (f.playbackButton == f.SPstartHP) {
            f.SPstartCh->setEnabled(false);
            setPlayButton(f.SPstartHP, true, true, kStopHeadphoneCaption);
        } else if (f.playbackButton == f.SPstartCh) {
            f.SPstartHP->setEnabled(false);
            setPlayButton(f.SPstartCh, true, true, kStopChannelsCaption);
        } else if (f.SPstartHP->isEnabled()) {
            f.SPstartHP->setDown(true);
            f.SPstartHP->setText(kStopHeadphoneCaption);
        } else {
            f.SPstartCh->setDown(true);
            f.SPstartCh->setText(kStopChannelsCaption);
        }
        f.playbackSeen = true;
    } else {
        // A playback seen under way has ended; one just started may not be reported yet.
        if (f.playbackSeen)
            f.playbackButton = nullptr;
        setPlayButton(f.SPstartHP, true, false, kPlayHeadphoneCaption);
        setPlayButton(f.SPstartCh, true, false, kPlayChannelsCaption);
    }
}

}  // namespace

void TForm1::refreshPlayerPanel() {
    // The link waits while this runs; the lock keeps out anyone else.
    std::lock_guard lock(StatusImageMutex);
    refreshPlayerClock(*this, PlayerStatus);
    refreshMessageList(*this, PlayerStatus);
    refreshLegalTable(*this, PlayerStatus);
    refreshPlayback(*this, PlayerStatus);
    playerPanelFresh = 0;
}

void TForm1::setPlayerLayout() {
    Message1->menuAction()->setEnabled(false);
    Config1->menuAction()->setEnabled(false);
    Report1->menuAction()->setEnabled(false);
    PanelAX->show();
    playerPanelVisible_ = true;
    // The client area lies below the menu bar, which on Windows is outside it, as the master
    // layout's size is mapped too.
    setFixedSize(kPlayerClientWidth, menuBar()->sizeHint().height() + kPlayerClientHeight);
    setWindowTitle(kPlayerCaption);
    PanelAX->raise();
    showConfigOrigin();
    playerPanelFresh = 1;
    playbackButton = nullptr;
    playbackSeen = false;
    setHelpContext(kPlayerHelpContext);
}

void TForm1::setMasterLayout() {
    Message1->menuAction()->setEnabled(true);
    Config1->menuAction()->setEnabled(true);
    Report1->menuAction()->setEnabled(true);
    PanelAX->hide();
    playerPanelVisible_ = false;
    PanelAX->lower();
    setMasterSize();
    // The player layout's small window may lie where the larger one reaches past the desktop.
    kv::keepFrameOnDesktop(this);
    setWindowTitle(kMasterCaption);
    showConfigOrigin();
    setHelpContext(kMasterHelpContext);
}
