// TForm1::refreshMasterPanel: shows MasterStatus on the master panel and turns the user's edits
// into status bytes and write requests. It runs after every status read of a master, about ten
// times a second, so it changes a control only when what it shows differs.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "data/bcd_date_time.h"
#include "data/dati.h"
#include "mainwindow/drop_down_combo.h"
#include "mainwindow/form1.h"
#include "mainwindow/master_panel.h"
#include "platform/core/date_format.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"

using namespace master_panel;

namespace {

constexpr std::size_t kDateCapacity = 16;  // characters with the end mark
constexpr std::size_t kTimeCapacity = 9;
constexpr int kMusicSourceCount = 5;
constexpr int kCellsPerRow = 6;

// Right after a master is identified the edits are consumed but nothing is sent: the next read
// of the page replaces them.
void raiseRequest(std::atomic<int>& request) {
    // While FirstStatusAfterConnect is nonzero the edit marks are still cleared by their callers,
    // but no request is raised. refreshMasterPanel zeroes it at its end, so only the first refresh
    // after an identification drops edits.
    if (FirstStatusAfterConnect.load() == 0)
        request = 1;
}

// Bits are numbered from the least significant bit of the first byte. For example, bit 15 is bit 7
// of byte 1. The bit must be below 8 * kStatusSetSize.
bool bitOf(std::span<const std::uint8_t, kStatusSetSize> set, int bit) {
    return (set[std::size_t(bit / 8)] >> (bit % 8)) & 1;
}

// The result is a reference into the shared image, so callers must hold StatusImageMutex, as
// refreshMasterPanel does.
std::uint8_t& statusByte(std::size_t offset) {
    return MasterStatus.bytes[offset];
}

void setBit(std::uint8_t& byte, std::uint8_t mask, bool on) {
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

// Each property is set only when it differs, so a refresh with unchanged state triggers no repaint
// and no change handler.
void showToggle(kv::SpeedButton* button, bool down, const QString& downCaption,
                const QString& upCaption) {
    if (button->down() != down)
        button->setDown(down);
    const QString& caption = down ? downCaption : upCaption;
    if (button->text() != caption)
        button->setText(caption);
}

const QString& onCaption() {
    static const QString text = QStringLiteral("ON");
    return text;
}
const QString& offCaption() {
    static const QString text = QStringLiteral("OFF");
    return text;
}

// Step 1: the zones of the six slaves.
void zoneMatrix(TForm1& form) {
    // The colours that changeMusica toggled are read back as the music bits, and the bits are
    // rewritten from them. The branch returns without repainting, so the matrix is redrawn from
    // status only on the following refresh.
    if (EditFlags.editZoneMusic) {
        // The cells' colours are the music state; busy and absent cells keep their bits.
        for (int i = 0; i < kSlaveCount * kCellsPerRow; ++i) {
            const std::uint32_t colour = form.ZoneCells[i]->color();
            if (colour == kLightGreen || colour == kLightBlue)
                setSlaveZoneMusic(MasterStatus.slaveState(i / kCellsPerRow), i % kCellsPerRow,
                                  colour == kLightBlue);
        }
        raiseRequest(reqMasterWrite);
        EditFlags.editZoneMusic = 0;
        return;
    }
    // The busy set is read once for all 36 cells; cell i = 6 * s + z, so slave 2, zone 3 is cell
    // 15.
    const auto busy = MasterStatus.zoneBusy();
    for (int s = 0; s < kSlaveCount; ++s) {
        const auto slave = std::as_const(MasterStatus).slaveState(s);
        const bool present = slavePresent(slave);
        form.ZoneRowLabels[s]->setColor(present ? kWhite : kv::clActiveBorder);
        for (int z = 0; z < kCellsPerRow; ++z) {
            const int i = kCellsPerRow * s + z;
            std::uint32_t colour = kv::clActiveBorder;
            // An absent slave's cells get clActiveBorder. It is neither green nor blue, so
            // changeMusica ignores a right click on them and the edit branch above leaves their
            // bits alone.
            if (present)
                colour = bitOf(busy, i)             ? kLightRed
                         : slaveZoneMusic(slave, z) ? kLightBlue
                                                    : kLightGreen;
            form.ZoneCells[i]->setColor(colour);
        }
    }
}

// Steps 2 and 3: the outputs and inputs of the I/O cards at units 0 to 5.
void lineMatrix(const std::array<kv::StaticText*, 6>& rows,
                const std::array<kv::StaticText*, 36>& cells,
                std::span<const std::uint8_t, kStatusSetSize> active) {
    // Cards sit at units 0 to 5 only; cell i = 6 * c + l indexes the active bit set the same way
    // as the zone matrix.
    for (int c = 0; c < 6; ++c) {
        const bool card = MasterStatus.unitState(c) & UnitState::ioCard;
        rows[c]->setColor(card ? kWhite : kv::clActiveBorder);
        for (int l = 0; l < kCellsPerRow; ++l) {
            const int i = kCellsPerRow * c + l;
            cells[i]->setColor(!card              ? kv::clActiveBorder
                               : bitOf(active, i) ? kLightRed
                                                  : kLightGreen);
        }
    }
}

// The two master levels run the other way on their vertical bars.
bool invertedLevel(int t) {
    return t == LevelIndex::speechMaster || t == LevelIndex::musicMaster;
}

// Step 4.
void levels(TForm1& form) {
    for (int t = 0; t < kLevelCount; ++t) {
        QSlider* bar = form.LevelBars[t];
        TLevelFlag& flag = EditFlags.levelFlags[t];
        // An edited bar wins over the status. For a master level the bar's position p is stored as
        // kMaxLevel - p, so the top of the vertical bar is the loudest.
        if (flag.changed) {
            const int p = bar->value();
            MasterStatus.level(t) = static_cast<std::uint8_t>(invertedLevel(t) ? kMaxLevel - p : p);
            flag.changed = 0;
            raiseRequest(reqMasterWrite);
            // The status value is not shown for this bar on this pass; the write request carries
            // the new level first.
            continue;
        }
        const int level = MasterStatus.level(t);
        // The bar holds 0..20: compare with what it can show, so that a move is always real.
        const int wanted = std::clamp(invertedLevel(t) ? kMaxLevel - level : level, 0, kMaxLevel);
        if (bar->value() != wanted) {
            // VolChange sees ignoreEcho, clears it and records no edit. Without this, every
            // refresh that moved a bar would send the value back as a user change.
            flag.ignoreEcho = 1;
            bar->setValue(wanted);  // VolChange runs now and takes the mark
            flag.ignoreEcho = 0;    // in case no change handler ran
        }
    }
}

// The priority and line texts of a unit row, made once.
struct UnitTexts {
    QString lineA = QStringLiteral("A");
    QString lineB = QStringLiteral("B");
    QString desk[8][2];  // [priority][line B]
    UnitTexts() {
        for (int p = 0; p < 8; ++p) {
            desk[p][0] = QString::number(p) + QStringLiteral(" / A");
            desk[p][1] = QString::number(p) + QStringLiteral(" / B");
        }
    }
};

// Step 5.
void units(TForm1& form) {
    // The texts are built on the first call and reused on every refresh, so they are not allocated
    // ten times a second.
    static const UnitTexts texts;
    for (int u = 0; u < kStatusUnitCount; ++u) {
        const std::uint8_t state = MasterStatus.unitState(u);
        kv::StaticText* name = form.UnitNameLabels[u];
        kv::StaticText* priority = form.UnitPtyLabels[u];
        QLabel* icon = form.UnitIcons[u];
        // An absent unit keeps its name text but loses its priority text and icon, and is greyed.
        if (!(state & UnitState::present)) {
            priority->setText(QString());
            name->setColor(kv::clActiveBorder);
            priority->setColor(kv::clActiveBorder);
            setShownIfChanged(icon, false);
            continue;
        }
        const bool card = state & UnitState::ioCard;
        const bool lineB = state & UnitState::lineB;
        // Index 0 is the I/O card picture and index 1 is the desk picture. Comparing cache keys
        // avoids setting the same pixmap again.
        const QPixmap& picture = form.ILunit[card ? 0 : 1];
        if (icon->pixmap().cacheKey() != picture.cacheKey())
            icon->setPixmap(picture);
        if (card)
            priority->setText(lineB ? texts.lineB : texts.lineA);
        else
            priority->setText(texts.desk[state & UnitState::priorityMask][lineB ? 1 : 0]);
        name->setColor(kLightGreen);
        priority->setColor(kLightGreen);
        setShownIfChanged(icon, true);
    }
}

// Steps 6 and 7.
void activeSourceAndMessage(TForm1& form) {
    static const char* const kSourceTexts[] = {"Unit ", "Input ", "VOX ", "Timer event ",
                                               "Remote "};
    const std::uint8_t source = statusByte(MasterOffset::activeSource);
    const int kind = source & ActiveSource::kindMask;
    // The five texts are taken by kind - ActiveSource::unit, so the kinds from unit to remote must
    // follow each other. Any other kind shows "None".
    if (kind >= ActiveSource::unit && kind <= ActiveSource::remote) {
        setCellText(form.STUnitAtt, ShortText()
                                        .add(kSourceTexts[kind - ActiveSource::unit])
                                        .add(statusByte(MasterOffset::activeNumber))
                                        .view());
        form.STUnitAtt->setColor(kLightRed);
        // The priority is the part of the byte above priorityShift.
        setCellText(form.STPtyAtt, ShortText().add(source >> ActiveSource::priorityShift).view());
        form.STPtyAtt->setColor(kLightRed);
    } else {
        setCellText(form.STUnitAtt, u"None");
        form.STUnitAtt->setColor(kLightGreen);
        form.STPtyAtt->setText(QString());
        form.STPtyAtt->setColor(kLightGreen);
    }

    // A message number of zero means no message is playing.
    const int message = statusByte(MasterOffset::activeMessage) & kActiveMessageMask;
    if (message != 0) {
        setCellText(form.STMsgAtt, ShortText().add("Message ").add(message).view());
        form.STMsgAtt->setColor(kLightRed);
    } else {
        setCellText(form.STMsgAtt, u"-");
        form.STMsgAtt->setColor(kLightGreen);
    }
}

// Step 8.
void musicSource(TForm1& form) {
    std::uint8_t& flags = statusByte(MasterOffset::musicFlags);
    // Only the source bits are replaced; the other bits of the byte, such as onRemote, keep the
    // value read from the master.
    if (EditFlags.editMusicSource) {
        flags = static_cast<std::uint8_t>((flags & ~MusicFlags::sourceMask) |
                                          (form.MusicSource & MusicFlags::sourceMask));
        EditFlags.editMusicSource = 0;
        raiseRequest(reqMasterWrite);
        return;
    }
    // An open list is not reset under the user's mouse.
    if (EditFlags.musicListOpen)
        return;
    form.MusicSource = flags & MusicFlags::sourceMask;
    // A source number of 5 or more has no item in the list, so -1 clears the selection rather than
    // choosing an item.
    const int index = form.MusicSource < kMusicSourceCount ? form.MusicSource : -1;
    if (form.CbMusicAtt->currentIndex() != index)
        form.CbMusicAtt->setCurrentIndex(index);
}

// Step 9.
void masterAddress(TForm1& form) {
    std::uint8_t& flags = statusByte(MasterOffset::masterFlags);
    if (EditFlags.editMasterAddress) {
        // The address dialog leaves one digit 0..5 in STAddr.
        const int address = form.STAddr->text().toInt();
        flags = static_cast<std::uint8_t>((flags & ~MasterFlags::addressMask) |
                                          (address & MasterFlags::addressMask));
        EditFlags.editMasterAddress = 0;
        raiseRequest(reqMasterWrite);
        return;
    }
    setCellText(form.STAddr, ShortText().add(flags & MasterFlags::addressMask).view());
}

// Step 10.
void slaveGroups(TForm1& form) {
    for (int s = 0; s < kSlaveCount; ++s) {
        const auto slave = std::as_const(MasterStatus).slaveState(s);
        kv::StaticText* label = form.GroupLabels[s];
        if (slavePresent(slave)) {
            label->setColor(kWhite);
            // Only the low seven bits of the group byte are shown.
            setCellText(label, ShortText().add(slaveGroup(slave) & 0x7F).view());
        } else {
            label->setColor(kv::clActiveBorder);
            label->setText(QString());
        }
    }
}

// Step 11.
void chime(TForm1& form) {
    std::uint8_t& flags = statusByte(MasterOffset::masterFlags);
    if (EditFlags.editChime) {
        // The button's state becomes the bit; the master's old value is not consulted here, since
        // SPChimeClick set the mark only when they differed.
        setBit(flags, MasterFlags::chime, form.SPChime->down());
        EditFlags.editChime = 0;
        raiseRequest(reqMasterWrite);
        return;
    }
    showToggle(form.SPChime, flags & MasterFlags::chime, onCaption(), offCaption());
}

// Step 12.
void summerTime(TForm1& form) {
    static const QString kDown = QStringLiteral("Enable summer legal time");
    static const QString kUp = QStringLiteral("Disable summer legal time");
    if (EditFlags.editMasterLegalTime) {
        // Summer time lives with the clock, so it raises the clock write request, not
        // reqMasterWrite.
        MasterStatus.setSummerTime(form.SPLegalTime->down());
        EditFlags.editMasterLegalTime = 0;
        raiseRequest(reqMasterClockWrite);
        return;
    }
    showToggle(form.SPLegalTime, MasterStatus.summerTime(), kDown, kUp);
}

// Step 13: the VOX input meters (0..20, no edit).
void voxMeters(TForm1& form) {
    // The meters only display values; a level byte above kMaxLevel shows as a full bar.
    form.prBar1->setValue(std::clamp<int>(statusByte(MasterOffset::vox1Level), 0, kMaxLevel));
    form.prBar2->setValue(std::clamp<int>(statusByte(MasterOffset::vox2Level), 0, kMaxLevel));
}

// Step 14.
void musicOnRemote(TForm1& form) {
    std::uint8_t& flags = statusByte(MasterOffset::musicFlags);
    if (EditFlags.editMusicOnRemote) {
        setBit(flags, MusicFlags::onRemote, form.SPMoR->down());
        EditFlags.editMusicOnRemote = 0;
        raiseRequest(reqMasterWrite);
        return;
    }
    showToggle(form.SPMoR, flags & MusicFlags::onRemote, onCaption(), offCaption());
}

// Step 15, edit: the PC's local time into the master's clock; the weekday byte keeps bits 4-7,
// the summer-time flag among them.
void alignClock() {
    const kv::SystemTime now = kv::localTimeNow();
    ClockValue value;
    value.year = now.year;
    value.month = now.month;
    value.day = now.day;
    // kv::SystemTime counts Sunday as 0. For example, Sunday 0 becomes 7, and Monday 1 stays 1.
    value.weekday = now.dayOfWeek == 0 ? 7 : now.dayOfWeek;  // the units count Sunday as 7
    value.hour = now.hour;
    value.minute = now.minute;
    value.second = now.second;
    writeClock(MasterStatus.clock(), value);
}

}  // namespace

// Step 15, show.
void TForm1::showMasterClock() {
    // The clock bytes are compared with the copy in masterClockTexts_, and the texts are formatted
    // again only when a byte changed or nothing was formatted yet.
    const auto clock = std::as_const(MasterStatus).clock();
    MasterClockTexts& shown = masterClockTexts_;
    if (!shown.valid || !std::equal(clock.begin(), clock.end(), shown.bytes.begin())) {
        std::copy(clock.begin(), clock.end(), shown.bytes.begin());
        shown.valid = true;
        const ClockValue value = readClock(clock);
        kv::SystemTime t;
        t.year = value.year;
        t.month = value.month;
        t.day = value.day;
        t.hour = value.hour;
        t.minute = value.minute;
        t.second = value.second;
        const auto date = kv::formatDate(t, kv::kClockDatePicture, kDateCapacity);
        // When the date does not fit kDateCapacity or fails to format, both texts show "-" and
        // SPTime and SPLegalTime are disabled below.
        shown.dateFormats = date.has_value();
        if (date) {
            shown.date = *date;
            shown.time = kv::formatTime(t, kv::kClockTimePicture, kTimeCapacity)
                             .value_or(QStringLiteral("-"));
        } else {
            shown.date = shown.time = QStringLiteral("-");
        }
    }
    STMDate->setText(shown.date);
    STMTime->setText(shown.time);
    // The status bar sets these too; each call leaves the state of its own rule.
    setEnabledIfChanged(SPTime, shown.dateFormats);
    setEnabledIfChanged(SPLegalTime, shown.dateFormats);
}

// The steps run in the order of their numbers. Each edit step either turns its mark into status
// bytes and a request, or shows the status; it never does both on the same pass.
void TForm1::refreshMasterPanel() {
    // The link's worker waits while this runs; the lock keeps any other caller safe as well.
    std::lock_guard lock(StatusImageMutex);
    zoneMatrix(*this);
    lineMatrix(OutRowLabels, OutCells, MasterStatus.outActive());
    lineMatrix(InRowLabels, InCells, MasterStatus.inActive());
    levels(*this);
    units(*this);
    activeSourceAndMessage(*this);
    musicSource(*this);
    masterAddress(*this);
    slaveGroups(*this);
    chime(*this);
    summerTime(*this);
    voxMeters(*this);
    musicOnRemote(*this);
    // The clock display is not updated on this pass; the changed bytes make showMasterClock format
    // them again on the next refresh.
    if (EditFlags.editMasterClock) {
        alignClock();
        EditFlags.editMasterClock = 0;
        raiseRequest(reqMasterClockWrite);
    } else {
        showMasterClock();
    }
    // This is cleared last, so edits consumed anywhere in this first pass send nothing, while
    // those of the next pass are sent.
    FirstStatusAfterConnect = 0;
}
