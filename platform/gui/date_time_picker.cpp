#include "platform/gui/date_time_picker.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace kv {

namespace {

// Field letters are outside single quotes; inside them '' is one quote, which toggling twice
// handles.
template <class Fn>
QString mapRuns(const QString& format, QChar letter, Fn replace) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == letter) {
            qsizetype end = i;
            while (end < format.size() && format[end] == letter) {
                ++end;
            }
            out += replace(end - i);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

bool hasField(const QString& format, QChar letter) {
    bool found = false;
    mapRuns(format, letter, [&](qsizetype) {
        found = true;
        return QString();
    });
    return found;
}

}  // namespace

QString pickerDateFormat(const QLocale& locale) {
    // A two-digit year would leave the century to guessing.
    const QString format = mapRuns(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('y'),
                                   [](qsizetype) { return QStringLiteral("yyyy"); });
    if (!hasField(format, QLatin1Char('d')) || !hasField(format, QLatin1Char('M')) ||
        !hasField(format, QLatin1Char('y'))) {
        return QStringLiteral("dd/MM/yyyy");
    }
    return format;
}

QString pickerTimeFormat(const QLocale& locale) {
    // A picker of a time of day has no time zone.
    QString format = mapRuns(locale.timeFormat(QLocale::LongFormat), QLatin1Char('t'),
                             [](qsizetype) { return QString(); });
    format.replace(QLatin1String("()"), QString());
    while (!format.isEmpty() && (format.back().isSpace() || format.back() == QLatin1Char(','))) {
        format.chop(1);
    }
    while (!format.isEmpty() && format.front().isSpace()) {
        format.remove(0, 1);
    }
    const bool hours = hasField(format, QLatin1Char('h')) || hasField(format, QLatin1Char('H'));
    if (!hours || !hasField(format, QLatin1Char('m')) || !hasField(format, QLatin1Char('s'))) {
        return QStringLiteral("HH:mm:ss");
    }
    return format;
}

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
