// What the files of the timer page (timer_page*.cpp) share: the shown timer, a picker's time of
// day and the texts of the two message lists.
#pragma once

#include <QListWidget>
#include <QString>
#include <QTimeEdit>

#include "data/dati.h"
#include "editor/timer_date_time.h"
#include "editor/timer_rules.h"

namespace editor {

// Timer event `current` + 1 of the working copy, the record the page shows.
inline TimerRecord shownTimer(int current) {
    return editImage.timerEvent(current + 1);
}

// The time of day of a time picker in seconds, 0..86399.
inline int secondsOfDay(const QTimeEdit& picker) {
    return secondsOfDay(picker.time());
}

}  // namespace editor

// The text of item i of a list box; empty when there is no such item.
QString listItemText(const QListWidget& list, int i);

// The message-list slots of `record` from the items of the selection list, each the message event
// whose item in the message event list has the same text; the slots after them 0.
void writeSelectionList(const QListWidget& selection, const QListWidget& events,
                        editor::TimerRecord record);
