// TForm2: showing a timer event on the "Timer events" page, with the repairs of its record, and
// the moves of its start between the record, the PC clock and the pickers.
#include <QComboBox>
#include <QListWidget>

#include "editor/config.h"
#include "editor/timer_page.h"
#include "editor/value_cells.h"
#include "platform/gui/date_time_picker.h"
#include "platform/gui/radio_button.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"

// An index with no item, such as a message number past the end of ListBox1, gives the empty text
// instead of a null dereference.
QString listItemText(const QListWidget& list, int i) {
    const QListWidgetItem* item = list.item(i);
    return item == nullptr ? QString() : item->text();
}

// Turns each text in `selection` back into the 1-based position of the first item in `events` with
// the same text, in list order, and keeps at most kMaxTimerMessages of them. Texts found nowhere
// are skipped. For example, a selection of "A","C" against events "A","B","C" gives {1, 3}.
void writeSelectionList(const QListWidget& selection, const QListWidget& events,
                        editor::TimerRecord record) {
    std::vector<int> numbers;
    for (int k = 0; k < selection.count() && int(numbers.size()) < editor::kMaxTimerMessages; ++k) {
        const QString text = listItemText(selection, k);
        for (int j = 0; j < events.count(); ++j) {
            if (listItemText(events, j) == text) {
                numbers.push_back(j + 1);
                break;
            }
        }
    }
    editor::writeTimerMessages(record, numbers);
}

// Returns 1 when the start is valid or the step is done, and 0 for a start that is not valid or an
// unknown mode. tdtFromClock writes localNow, so the caller sets localNow first.
int TForm2::timerDateTime(std::span<std::uint8_t, kBcdDateTimeSize> start, int mode) {
    switch (mode) {
        case tdtValidate:
            return editor::timerStartValid(start) ? 1 : 0;
        case tdtFromClock:
            editor::writeTimerStartFromClock(start, localNow);
            return 1;
        case tdtIntoPickers: {
            const editor::TimerStartShown shown = editor::timerStartShown(start);
            DTPday->setValue(shown.date);
            DTPtime->setValue(shown.time);
            return 1;
        }
        case tdtFromPickers:
            editor::writeTimerStartFromPickers(start, DTPday->date(), DTPtime->time());
            return 1;
        default:
            return 0;
    }
}

void TForm2::showStopTime() {
    // The stop is the picker's start in seconds plus the stored duration: 10:00:00 (36000) with
    // 600 s gives 36600, shown as 10:10:00.
    const long long stop = editor::secondsOfDay(*DTPtime) +
                           static_cast<long long>(timerDuration(editor::shownTimer(CurTimer)));
    // A stop past 23:59:59 cannot be shown; the page's rules never ask for one.
    DTPstop->setValue(editor::timeOfDay(stop));
}

bool TForm2::checkPeriod(editor::PeriodTest test) const {
    // The start is read from DTPtime, so the pickers must already show the current timer's start.
    return editor::checkPeriod(editor::shownTimer(CurTimer), test, editor::secondsOfDay(*DTPtime));
}

void TForm2::showTimer() {
    // An index past the last timer event falls to the last one.
    CurTimer = std::min(selectedIndex(CBTimer), kTimerEventCount - 1);
    const editor::TimerRecord record = editor::shownTimer(CurTimer);
    // A view into the record, so the clock and picker writes below change the stored start itself.
    const auto start = record.first<kBcdDateTimeSize>();

    // A start that is not valid, or whose day its month lacks (the date picker cannot show it),
    // becomes the PC's local time.
    if (timerDateTime(start, tdtValidate) == 0 || !editor::timerStartDateExists(start)) {
        localNow = kv::localTimeNow();
        timerDateTime(start, tdtFromClock);
        EditorModified = 1;
    }
    // The pickers take the start before showTimerRecord reads DTPtime, so the period rules are
    // judged against the start just shown.
    timerDateTime(start, tdtIntoPickers);

    const editor::TimerShown shown =
        editor::showTimerRecord(record, editor::secondsOfDay(*DTPtime));
    if (shown.modified) {
        EditorModified = 1;
    }
    // Priority 1..7 maps to combo index 0..6.
    CBpty->setCurrentIndex(shown.priority - 1);
    SToe->setText(editor::outEventText(shown.outEvent));
    SToe->setColor(editor::outEventShowsReset(shown.outEvent) ? kv::clRed : kv::clWhite);
    SBsuT->setDown(false);
    SBgiuT->setDown(false);
    SBsuT->setDown(shown.risingEdge);
    SBgiuT->setDown(shown.fallingEdge);

    SBrepeat->setDown(shown.periodic);
    STint->setEnabled(shown.periodic);
    DTPstop->setEnabled(shown.periodic);
    // Only a periodic timer shows start plus duration as its stop; otherwise the stop picker shows
    // the start time.
    if (shown.periodic) {
        SBrepeat->setText(QStringLiteral("Reset periodic event"));
        STdateT->setText(QStringLiteral("Start event date"));
        STtimeT->setText(QStringLiteral("Start event time"));
        showStopTime();
    } else {
        SBrepeat->setText(QStringLiteral("Set periodic event"));
        STdateT->setText(QStringLiteral("Event date"));
        STtimeT->setText(QStringLiteral("Event time"));
        DTPstop->setValue(DTPtime->time());
    }
    // After the repairs this shows 0 when the stored period was not valid.
    STint->setText(QString::number(timerPeriod(record)));

    // Checking a radio button that was not checked fires its click; the handler then finds the
    // days already of its kind and does nothing.
    switch (shown.recurrence) {
        case editor::Recurrence::OneTime:
            RBoneTime->setChecked(true);
            break;
        case editor::Recurrence::Daily:
            RBdaily->setChecked(true);
            break;
        case editor::Recurrence::Weekly:
            RBweekly->setChecked(true);
            for (int n = 0; n < editor::kWeekdays; ++n) {
                // Bit n drives day button n: a set of 0x05 puts the first and third buttons down.
                DayButtons[std::size_t(n)]->setDown((shown.days & (1u << n)) != 0);
            }
            break;
    }
    Panel2->setVisible(shown.recurrence == editor::Recurrence::Weekly);

    // Message number n shows the text of ListBox1's item n - 1.
    ListBox2->clear();
    for (const int event : shown.messages) {
        ListBox2->addItem(listItemText(*ListBox1, event - 1));
    }

    SpeedButton9->setDown(shown.enabled);
    SpeedButton9->setText(shown.enabled ? QStringLiteral("On") : QStringLiteral("Off"));
}

// Deleting the selected items removes them from ListBox2. The remaining texts are written back as
// numbers, so the record matches what the list shows. A timer left with no message and no output
// event is switched off, both in its flags and on the button.
void TForm2::listaToConf() {
    qDeleteAll(ListBox2->selectedItems());
    const editor::TimerRecord record = editor::shownTimer(CurTimer);
    writeSelectionList(*ListBox2, *ListBox1, record);
    if (!editor::timerHasWork(std::size_t(ListBox2->count()), record[TimerField::outEvent])) {
        record[TimerField::flags] = editor::withEnabled(record[TimerField::flags], false);
        SpeedButton9->setText(QStringLiteral("Off"));
        SpeedButton9->setDown(false);
    }
}
