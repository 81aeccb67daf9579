// TForm1: the handlers of the player panel's buttons. They only raise edit marks; the next player
// refresh turns them into PlayerStatus bytes and requests.
#include <QComboBox>
#include <mutex>

#include "data/dati.h"
#include "mainwindow/form1.h"
#include "mainwindow/player_panel_texts.h"
#include "platform/gui/speed_button.h"

using namespace player_panel;

namespace {

// A byte of PlayerStatus as last read; the worker may be reading a block into it.
std::uint8_t playerByte(std::size_t offset) {
    std::lock_guard lock(StatusImageMutex);
    return PlayerStatus.bytes[offset];
}

void playClick(TForm1& f, kv::SpeedButton* button, const char* stopCaption, const char* playCaption,
               int& editFlag) {
    if (f.CBMsgList->currentIndex() < 0)
        return;
    button->setText(QString::fromLatin1(button->down() ? stopCaption : playCaption));
    const bool playing = playerByte(PlayerOffset::sdState) & SdState::playing;
    if (button->down() != playing)
        editFlag = 1;
}

}  // namespace

void TForm1::SPAlignClick(QObject*) {
    EditFlags.editPlayerClock = 1;
}

void TForm1::SPMsgLegalClick(QObject*) {
    const bool down = SPMsgLegal->down();
    SPMsgLegal->setText(down ? kSummerOnCaption : kSummerOffCaption);
    const bool summer = playerByte(PlayerOffset::legalFlag) & kPlayerSummerTime;
    if (down != summer)
        EditFlags.editPlayerLegalTime = 1;
}

void TForm1::SPstartHPClick(QObject*) {
    playClick(*this, SPstartHP, kStopHeadphoneCaption, kPlayHeadphoneCaption,
              EditFlags.editPlayHeadphone);
}

void TForm1::SPstartChClick(QObject*) {
    playClick(*this, SPstartCh, kStopChannelsCaption, kPlayChannelsCaption,
              EditFlags.editPlayChannels);
}

void TForm1::SPLegalUpdateClick(QObject*) {
    EditFlags.editLegalUpdate = 1;
    SPLegalUpdate->setDown(false);  // a push button in effect
}
