// TForm1: the handlers of the master panel's controls and of the timers TBox and togliFocus.
// They never talk to the device: each records the change in an edit mark of EditFlags, and the
// next refresh turns it into status bytes and a write request.
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <mutex>

#include "data/dati.h"
#include "data/name_lists.h"
#include "mainwindow/dbl_click_label.h"
#include "mainwindow/drop_down_combo.h"
#include "mainwindow/form1.h"
#include "mainwindow/master_panel.h"
#include "platform/gui/input_box.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/win_color.h"

using namespace master_panel;

namespace {

constexpr int kValueBoxWidth = 20;
constexpr int kValueBoxHeight = 16;
constexpr int kValueBoxTimeoutMs = 2000;
constexpr int kFocusTimeoutMs = 3000;
constexpr int kRemoteInputSource = 4;  // the fifth music source

const QString& editCaption() {
    static const QString text = QStringLiteral("Edit box");
    return text;
}
const QString& namePrompt() {
    static const QString text = QStringLiteral("Max 20 Characters");
    return text;
}

// A status byte read outside the refresh: the worker may be copying a page in.
std::uint8_t statusByteNow(std::size_t offset) {
    std::lock_guard lock(StatusImageMutex);
    return MasterStatus.bytes[offset];
}

// Characters, not UTF-16 units: a character outside the basic plane counts once.
qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate())
            ++count;
    return count;
}

// Asks until the answer has at most 20 characters; Cancel gives the default back, so a default
// that is itself too long is asked again.
QString askName(const QString& current) {
    for (;;) {
        QString answer = kv::inputBox(editCaption(), namePrompt(), current);
        if (characterCount(answer) <= kNameMaxLength)
            return answer;
    }
}

template <typename T, std::size_t N>
int indexOf(const std::array<T*, N>& controls, const QObject* sender) {
    for (std::size_t i = 0; i < N; ++i)
        if (controls[i] == sender)
            return int(i);
    return -1;
}

// Where the value box sits beside the thumb of bar t at position p, in its panel's coordinates.
struct BoxPlace {
    kv::VclPanel* TForm1::*panel;
    int left;
    int top;
};

BoxPlace valueBoxPlace(int t, int p, const QSlider& bar) {
    if (t == LevelIndex::speechMaster)
        return {&TForm1::PanelSpeech, bar.x() - 25, bar.y() + 6 * p + 6};
    if (t == LevelIndex::musicMaster)
        return {&TForm1::PanelMusic, bar.x() - 25, bar.y() + 6 * p + 6};
    if (t <= LevelIndex::remoteInput)
        return {&TForm1::PanelSpeech, bar.x() + 4 * p + 1, bar.y() - 16};
    if (t < LevelIndex::vox1Threshold)
        return {&TForm1::PanelMusic, bar.x() + 4 * p + 1, bar.y() - 16};
    return {&TForm1::PanelVox, bar.x() + 3 * p + 2, bar.y() - 16};
}

// The yellow box with the value in its middle.
QPixmap valueBox(int value, const QFont& font) {
    QPixmap box(kValueBoxWidth, kValueBoxHeight);
    box.fill(kv::fromWindowsColor(kv::clYellow));
    QPainter painter(&box);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kValueBoxWidth - 1, kValueBoxHeight - 1);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString text = QString::number(value);
    // Integer division truncating toward zero, as the box has always been laid out.
    const int x = (kValueBoxWidth - metrics.horizontalAdvance(text)) / 2;
    const int y = (kValueBoxHeight - metrics.height()) / 2;
    painter.drawText(x, y + metrics.ascent(), text);
    return box;
}

// The toggle buttons' last step: mark the edit when the button's state differs from the bit.
void markWhenDifferent(const kv::SpeedButton* button, bool statusBit, int& flag) {
    if (button->down() != statusBit)
        flag = 1;
}

void showCaption(kv::SpeedButton* button, const char* down, const char* up) {
    button->setText(QString::fromLatin1(button->down() ? down : up));
}

}  // namespace

void TForm1::VolChange(QObject* Sender) {
    const int t = indexOf(LevelBars, Sender);
    if (t < 0)
        return;
    QSlider* bar = LevelBars[t];
    const int p = bar->value();
    const int value =
        t == LevelIndex::speechMaster || t == LevelIndex::musicMaster ? kMaxLevel - p : p;
    ValueImage->setPixmap(valueBox(value, ValueImage->font()));
    const BoxPlace place = valueBoxPlace(t, p, *bar);
    kv::VclPanel* panel = this->*place.panel;
    if (ValueImage->parentWidget() != panel)
        ValueImage->setParent(panel);
    ValueImage->move(place.left, place.top);
    ValueImage->raise();
    ValueImage->show();
    TBox->stop();
    TBox->start(kValueBoxTimeoutMs);

    TLevelFlag& flag = EditFlags.levelFlags[t];
    if (flag.ignoreEcho)
        flag.ignoreEcho = 0;  // the refresh moved the bar: not an edit
    else
        flag.changed = 1;

    togliFocus->stop();
    togliFocus->setInterval(kFocusTimeoutMs);
    togliFocus->start();
}

void TForm1::TBoxTimer(QObject*) {
    TBox->stop();
    ValueImage->hide();
}

void TForm1::togliFocusTimer(QObject*) {
    togliFocus->stop();
    // Keys and the mouse wheel stop moving the bar last used.
    prBar1->setFocus();
}

void TForm1::BbMusicMouseLeave(QObject*) {
    prBar1->setFocus();
}

void TForm1::Timer1Timer(QObject*) {}

void TForm1::SPMoRClick(QObject*) {
    // Music on the remote input cannot be switched on while the remote input is the source.
    if (MusicSource == kRemoteInputSource) {
        SPMoR->setDown(false);
        SPMoR->setText(QStringLiteral("OFF"));
    } else {
        showCaption(SPMoR, "ON", "OFF");
    }
    markWhenDifferent(SPMoR, statusByteNow(MasterOffset::musicFlags) & MusicFlags::onRemote,
                      EditFlags.editMusicOnRemote);
}

void TForm1::SPChimeClick(QObject*) {
    showCaption(SPChime, "ON", "OFF");
    markWhenDifferent(SPChime, statusByteNow(MasterOffset::masterFlags) & MasterFlags::chime,
                      EditFlags.editChime);
}

void TForm1::SPLegalTimeClick(QObject*) {
    showCaption(SPLegalTime, "Enable summer legal time", "Disable summer legal time");
    markWhenDifferent(SPLegalTime, statusByteNow(MasterOffset::clockWeekday) & kMasterSummerTime,
                      EditFlags.editMasterLegalTime);
}

void TForm1::SPTimeClick(QObject*) {
    EditFlags.editMasterClock = 1;
}

void TForm1::CbMusicAttDropDown(QObject*) {
    EditFlags.musicListOpen = 1;
}

void TForm1::CbMusicAttCloseUp(QObject*) {
    EditFlags.musicListOpen = 0;
}

void TForm1::CbMusicAttChange(QObject*) {
    const int index = CbMusicAtt->currentIndex();
    if (index < 0)
        return;  // no item chosen: nothing to store
    MusicSource = static_cast<std::uint8_t>(index);
    EditFlags.editMusicSource = 1;
}

void TForm1::changeMusica(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers, int,
                          int) {
    if (Button != Qt::RightButton)
        return;  // a left press only serves the double click that renames
    const int i = indexOf(ZoneCells, Sender);
    if (i < 0)
        return;
    kv::StaticText* cell = ZoneCells[i];
    const std::uint32_t colour = cell->color();
    if (colour != kLightGreen && colour != kLightBlue)
        return;  // busy or absent
    cell->setColor(colour == kLightGreen ? kLightBlue : kLightGreen);
    const int s = i / 6;
    const int z = i % 6;
    {
        // The worker copies pages in under this lock.
        std::lock_guard lock(StatusImageMutex);
        auto slave = MasterStatus.slaveState(s);
        setSlaveZoneMusic(slave, z, !slaveZoneMusic(slave, z));
    }
    EditFlags.editZoneMusic = 1;
}

void TForm1::changeNameUnit(QObject* Sender) {
    const int i = indexOf(UnitNameLabels, Sender);
    if (i < 0)
        return;
    kv::StaticText* label = UnitNameLabels[i];
    const QString answer = askName(unitNameFromCaption(label->text()));
    UnitNames[std::size_t(i)] = answer;
    label->setText(answer + QStringLiteral(" (") + QString::number(label->tag()) + u')');
    userFileWritten(kUnitNamesFileName, saveUnitNames());
}

void TForm1::changeNameZO(QObject* Sender) {
    std::array<QString, 36>* names = nullptr;
    kv::StaticText* cell = nullptr;
    int i = indexOf(ZoneCells, Sender);
    if (i >= 0) {
        names = &ZoneNames;
        cell = ZoneCells[i];
    } else if ((i = indexOf(OutCells, Sender)) >= 0) {
        names = &OutputNames;
        cell = OutCells[i];
    } else if ((i = indexOf(InCells, Sender)) >= 0) {
        names = &InputNames;
        cell = InCells[i];
    } else {
        return;
    }
    const QString answer = askName(cell->toolTip());
    cell->setToolTip(answer);
    (*names)[std::size_t(i)] = answer;
    // All three lists, whichever cell was renamed.
    userFileWritten(kZoneNamesFileName, saveZoneNames());
    userFileWritten(kOutputNamesFileName, saveOutputNames());
    userFileWritten(kInputNamesFileName, saveInputNames());
}

void TForm1::MusicChange(QObject* Sender) {
    const int i = indexOf(MusicSourceLabels, Sender);
    if (i < 0)
        return;
    const QString answer = askName(MusicSourceLabels[i]->text());
    MusicSourceLabels[i]->setText(answer);
    MusicNames[std::size_t(i)] = answer;
    userFileWritten(kMusicNamesFileName, saveMusicNames());
    // Reading the list back refills the labels and the items of the music source list; the
    // selected source stays selected.
    const int selected = CbMusicAtt->currentIndex();
    loadMusicNames();
    if (CbMusicAtt->currentIndex() != selected)
        CbMusicAtt->setCurrentIndex(selected);
}

void TForm1::STAddrDblClick(QObject*) {
    QString answer;
    // The refresh goes on rewriting STAddr while the box is open: offer what it shows now.
    do {
        answer = kv::inputBox(editCaption(), QStringLiteral("Addr 0...5"), STAddr->text());
    } while (answer.size() != 1 || answer[0] < u'0' || answer[0] > u'5');
    if (answer != STAddr->text()) {
        EditFlags.editMasterAddress = 1;
        STAddr->setText(answer);
    }
}
