// TForm2: the handlers of the "Timer events" page. Each writes the user's change straight into the
// shown timer of editImage and, unless it refuses the change, marks the editor modified.
#include <QComboBox>
#include <QListWidget>

#include "editor/config.h"
#include "editor/timer_page.h"
#include "platform/gui/date_time_picker.h"
#include "platform/gui/message_box.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"

namespace {

constexpr std::uint16_t kSwitchedOnPeriod = 60;

const char kStartRefused[] = "Invalid 'Start event time' (must be lower than 'Stop time')";
const char kStopRefused[] = "Invalid 'Stop time' (must be higher than 'Start event time')";

}  // namespace

void TForm2::CBptyChange(QObject*) {
    std::uint8_t& flags = editor::shownTimer(CurTimer)[TimerField::flags];
    const int p = CBpty->currentIndex() + 1;
    if (p != (flags & TimerFlags::priorityMask)) {
        flags = editor::withPriority(flags, p);
        EditorModified = 1;
    }
}

void TForm2::SpeedButton9Click(QObject*) {
    const editor::TimerRecord record = editor::shownTimer(CurTimer);
    std::uint8_t& flags = record[TimerField::flags];
    if (!editor::timerHasWork(std::size_t(ListBox2->count()), record[TimerField::outEvent])) {
        // Nothing to do for the timer: it cannot be switched on.
        SpeedButton9->setDown(false);
        SpeedButton9->setText(QStringLiteral("Off"));
        flags = editor::withEnabled(flags, false);
        return;
    }
    const bool on = SpeedButton9->down();
    flags = editor::withEnabled(flags, on);
    SpeedButton9->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    EditorModified = 1;
}

namespace {

// "One Time" and "Daily" act only on a timer that is not of their kind yet.
void recurrenceClicked(TForm2& form, std::uint8_t kind) {
    std::uint8_t& days = editor::shownTimer(form.CurTimer)[TimerField::days];
    if (days != kind) {
        form.Panel2->hide();
        days = kind;
        form.showTimer();
        form.EditorModified = 1;
    }
}

}  // namespace

void TForm2::RBoneTimeClick(QObject*) {
    recurrenceClicked(*this, TimerDays::oneTime);
}

void TForm2::RBdailyClick(QObject*) {
    recurrenceClicked(*this, TimerDays::daily);
}

void TForm2::RBweeklyClick(QObject*) {
    std::uint8_t& days = editor::shownTimer(CurTimer)[TimerField::days];
    if (days == TimerDays::oneTime || days == TimerDays::daily) {
        Panel2->show();
        days = TimerDays::weekdayBit(1);  // Monday
        DayButtons[0]->setDown(true);
        showTimer();
        EditorModified = 1;
    }
}

void TForm2::SBClick(QObject*) {
    std::array<bool, editor::kWeekdays> down{};
    for (int n = 0; n < editor::kWeekdays; ++n) {
        down[std::size_t(n)] = DayButtons[std::size_t(n)]->down();
    }
    // No display follows: none down is one time and all seven daily at the next display.
    editor::shownTimer(CurTimer)[TimerField::days] = editor::weekdaySet(down);
    EditorModified = 1;
}

void TForm2::DTPdayChange(QObject*) {
    timerDateTime(editor::shownTimer(CurTimer).first<kBcdDateTimeSize>(), tdtFromPickers);
    EditorModified = 1;
}

void TForm2::DTPtimeChange(QObject*) {
    const editor::TimerRecord record = editor::shownTimer(CurTimer);
    const auto start = record.first<kBcdDateTimeSize>();
    if (!SBrepeat->down()) {
        timerDateTime(start, tdtFromPickers);
        EditorModified = 1;
        return;
    }
    const int s = editor::secondsOfDay(*DTPtime);
    const int t = editor::secondsOfDay(*DTPstop);
    if (s >= t) {
        timerDateTime(start, tdtIntoPickers);
        kv::messageBox(this, QString::fromLatin1(kStartRefused), QString(), kv::MsgButtons::Ok);
        return;
    }
    // The stop time stays; the period is judged at the next display.
    timerDateTime(start, tdtFromPickers);
    setTimerDuration(record, std::uint32_t(t - s));
    EditorModified = 1;
}

void TForm2::DTPstopChange(QObject*) {
    const int t = editor::secondsOfDay(*DTPstop);
    const int s = editor::secondsOfDay(*DTPtime);
    if (t > s) {
        setTimerDuration(editor::shownTimer(CurTimer), std::uint32_t(t - s));
        showStopTime();
        EditorModified = 1;
        return;
    }
    showStopTime();
    kv::messageBox(this, QString::fromLatin1(kStopRefused), QString(), kv::MsgButtons::Ok);
}

void TForm2::SBrepeatClick(QObject*) {
    setTimerPeriod(editor::shownTimer(CurTimer), SBrepeat->down() ? kSwitchedOnPeriod : 0);
    // The display keeps the block on only when 60 s is a valid period for the start.
    showTimer();
    EditorModified = 1;
}

void TForm2::STintClick(QObject*) {
    const int limit = editor::periodLimit(editor::secondsOfDay(*DTPtime));
    const editor::CellAnswer answer = editor::askPeriod(STint->text(), limit);
    if (answer.changed) {
        EditorModified = 1;
    }
    STint->setText(QString::number(answer.value));
    // An accepted 0 leaves the block on until the next display switches it off.
    setTimerPeriod(editor::shownTimer(CurTimer), static_cast<std::uint16_t>(answer.value));
}

void TForm2::Button2Click(QObject*) {
    if (!ListBox1->selectedItems().isEmpty()) {
        int free = editor::kMaxTimerMessages - ListBox2->count();
        for (int i = 0; i < ListBox1->count() && free > 0; ++i) {
            if (ListBox1->item(i)->isSelected()) {
                ListBox2->addItem(listItemText(*ListBox1, i));
                --free;
            }
        }
        writeSelectionList(*ListBox2, *ListBox1, editor::shownTimer(CurTimer));
    }
    EditorModified = 1;
}

void TForm2::Button1Click(QObject*) {
    if (!ListBox2->selectedItems().isEmpty()) {
        listaToConf();
        EditorModified = 1;
    }
}

void TForm2::changeSuTimer(QObject*) {
    std::uint8_t& flags = editor::shownTimer(CurTimer)[TimerField::flags];
    flags = editor::withOperation(flags, SBsuT->down() ? 1 : 0);
    EditorModified = 1;
}

void TForm2::changeGiuTimer(QObject*) {
    std::uint8_t& flags = editor::shownTimer(CurTimer)[TimerField::flags];
    flags = editor::withOperation(flags, SBgiuT->down() ? 2 : 0);
    EditorModified = 1;
}
