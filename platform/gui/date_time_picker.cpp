#include "platform/gui/date_time_picker.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "platform/core/picker_format.h"

namespace kv {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(pickerDateFormat(locale()));
    setCalendarPopup(true);
    // The calendar is made now, so that its closing can be watched from the start.
    popup_ = calendarWidget()->window();
    popup_->installEventFilter(this);
}

void DatePicker::setValue(QDate date) {
    const QSignalBlocker quiet(this);
    setDate(date);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popup_) {
        switch (event->type()) {
            case QEvent::Show:
                openedWith_ = date();
                cancelled_ = false;
                break;
            case QEvent::KeyPress:
                // Esc reaches the calendar's window once the calendar itself has passed it on.
                if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
                    cancelled_ = true;
                }
                break;
            case QEvent::Hide:
                // After the calendar's own hide handling: Qt's "old date" follows every arrow
                // move, so on Esc it would keep the date the arrows reached.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (cancelled_) {
                            cancelled_ = false;
                            setValue(openedWith_);
                        }
                        emit closeUp();
                    },
                    Qt::QueuedConnection);
                break;
            default:
                break;
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        const QSignalBlocker quiet(this);
        setDisplayFormat(pickerDateFormat(locale()));
        QWidget* popup = calendarWidget()->window();
        if (popup != popup_) {
            popup_ = popup;
            popup_->installEventFilter(this);
        }
    }
    QDateEdit::changeEvent(event);
}

TimePicker::TimePicker(QWidget* parent) : QTimeEdit(parent) {
    setDisplayFormat(pickerTimeFormat(locale()));
    // The arrows step one field and wrap within it, as the class library's picker does.
    setWrapping(true);
    connect(this, &QTimeEdit::timeChanged, this, &TimePicker::changed);
}

void TimePicker::setValue(QTime time) {
    const QSignalBlocker quiet(this);
    setTime(time);
}

void TimePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        const QSignalBlocker quiet(this);
        setDisplayFormat(pickerTimeFormat(locale()));
    }
    QTimeEdit::changeEvent(event);
}

}  // namespace kv
