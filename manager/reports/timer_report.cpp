// imers1's body: every timer event in use with its recurrence, start and repetition, priority,
// enable state, message events and output event.
#include "reports/report_bodies.h"
#include "reports/report_tables.h"

using report_tables::number;

namespace {

using TimerView = std::span<const std::uint8_t, kTimerRecordSize>;

// A value a report line shows where the record holds none that can be shown.
const QString& noValue() {
    // The text is built once and shared by every date, time or stop time that cannot be shown.
    static const QString text = QStringLiteral("-");
    return text;
}

// The two exact values oneTime and daily come first. Any other byte is read as weekday bits, bit 0
// for Monday to bit 6 for Sunday, so bits 0 and 2 give "Weekly event (Mon, Wed)".
QString recurrence(std::uint8_t days) {
    if (days == TimerDays::oneTime)
        return QStringLiteral("One time event");
    if (days == TimerDays::daily)
        return QStringLiteral("Daily event");
    static const char* const kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QString text = QStringLiteral("Weekly event (");
    for (int w = 0; w < 7; ++w)
        if (days & (1u << w))
            text += QLatin1StringView(kDayNames[w]) + QLatin1StringView(", ");
    // The last ", " goes; with no weekday bit that is the " (" and the text reads
    // "Weekly event)".
    text.chop(2);
    return text + QLatin1Char(')');
}

// The start, each packed-BCD byte read as high nibble x 10 + low nibble.
kv::SystemTime startOf(TimerView timer) {
    const auto start = timerStart(timer);
    kv::SystemTime t;
    t.second = bcdValue(start[BcdField::second]);
    t.minute = bcdValue(start[BcdField::minute]);
    t.hour = bcdValue(start[BcdField::hour]);
    t.day = bcdValue(start[BcdField::day]);
    t.month = bcdValue(start[BcdField::month]);
    // The byte holds only the year within the century, and 2000 is added to it.
    t.year = 2000 + bcdValue(start[BcdField::year]);
    return t;
}

// A time the locale cannot format shows as "-".
QString timeText(const kv::SystemTime& t, const QLocale& locale) {
    return kv::formatTime(t, kv::kClockTimePicture, locale).value_or(noValue());
}

// Start time of day plus the duration; "-" when that reaches midnight or the start time is no
// time of day (there is then no stop time to show).
QString stopTime(const kv::SystemTime& start, std::uint32_t duration, const QLocale& locale) {
    if (!kv::formatTime(start, kv::kClockTimePicture, locale))
        return noValue();
    // The sum is taken in 64 bits so that a duration near the 32-bit limit cannot wrap. A start of
    // 10:00:00 with duration 90 gives 36090 seconds, or 10:01:30, while 23:30:00 with 1800 reaches
    // 86400 and shows "-".
    const std::uint64_t seconds = std::uint64_t(start.hour) * 3600 +
                                  std::uint64_t(start.minute) * 60 + std::uint64_t(start.second) +
                                  duration;
    if (seconds >= 24 * 3600)
        return noValue();
    kv::SystemTime stop;
    stop.hour = int(seconds / 3600);
    stop.minute = int(seconds % 3600 / 60);
    stop.second = int(seconds % 60);
    return timeText(stop, locale);
}

// operation indexes the four texts: 0 level, 1 rising edge, 2 falling edge, 3 both. The two reset
// values print as MASTER RESET and SYSTEM RESET, and any other event prints as its number.
QString outputEvent(std::uint8_t event, int operation) {
    if (event == OutEventValue::none)
        return QStringLiteral("No Timer Output event set");
    static const char* const kOperations[] = {" - level operation", " - Rising edge operation",
                                              " - Falling edge operation",
                                              " - Rising and falling edges operation"};
    const QString what = event == OutEventValue::resetMaster   ? QStringLiteral("MASTER RESET")
                         : event == OutEventValue::resetSystem ? QStringLiteral("SYSTEM RESET")
                                                               : number(event);
    return QStringLiteral("Timer Output event ") + what + QLatin1StringView(kOperations[operation]);
}

// n is the one-based timer number that the heading shows.
void appendTimer(ReportLines& out, int n, TimerView timer, const QLocale& locale) {
    out.push_back({QStringLiteral("Setting of timer event ") + number(n), rsHeading});
    out.push_back({QString(), rsHeading});
    out.push_back({recurrence(timer[TimerField::days]), rsBody});

    const kv::SystemTime start = startOf(timer);
    const QString date = kv::formatDate(start, kv::kReportDatePicture, locale).value_or(noValue());
    const QString time = timeText(start, locale);
    const std::uint32_t duration = timerDuration(timer);
    // A non-zero duration makes a periodic event, shown with its start date and time, period in
    // seconds and stop time. With zero duration, only the single date and time are shown.
    if (duration != 0) {
        out.push_back({QStringLiteral("Event start date ") + date, rsBody});
        out.push_back({QStringLiteral("Event start time ") + time, rsBody});
        out.push_back(
            {QStringLiteral("Period = ") + number(timerPeriod(timer)) + QStringLiteral(" sec."),
             rsBody});
        out.push_back({QStringLiteral("Stop time ") + stopTime(start, duration, locale), rsBody});
    } else {
        out.push_back({QStringLiteral("Event date ") + date, rsBody});
        out.push_back({QStringLiteral("Event time ") + time, rsBody});
        out.push_back({QStringLiteral("No periodic event"), rsBody});
    }

    // Priority and enable share one flags byte: the priority bits are shown as a number and the
    // enable bit as ON or OFF.
    const std::uint8_t flags = timer[TimerField::flags];
    out.push_back(
        {QStringLiteral("Timer Priority = ") + number(flags & TimerFlags::priorityMask), rsBody});
    out.push_back({(flags & TimerFlags::enabled) ? QStringLiteral("Timer enable = ON")
                                                 : QStringLiteral("Timer enable = OFF"),
                   rsBody});
    out.push_back({QString(), rsBody});

    const auto messages = timer.subspan<TimerField::msgList, TimerField::msgListCount>();
    // A zero first entry marks the whole list as empty. Otherwise every non-zero entry is listed,
    // and zero entries further on are skipped.
    if (messages[0] == 0) {
        out.push_back({QStringLiteral("Message event list EMPTY"), rsSubHeading});
    } else {
        out.push_back({QStringLiteral("Message event list"), rsSubHeading});
        for (const std::uint8_t message : messages)
            if (message != 0)
                out.push_back({QStringLiteral("Message event ") + number(message), rsBody});
    }
    out.push_back({QString(), rsBody});
    // The output event line is always written; when no event is set it reads "No Timer Output
    // event set".
    out.push_back({outputEvent(timer[TimerField::outEvent], timerOperation(timer)), rsBody});
    out.push_back({QString(), rsBody});
}

}  // namespace

// Timers are numbered from 1 to kTimerEventCount, as timerEvent takes them. When none is in use
// the body is empty, and composeReport adds "NO TIMERS CREATED FOR MASTER".
ReportLines timerReportBody(const TConfigImage& image, const QLocale& locale) {
    ReportLines out;
    for (int n = 1; n <= kTimerEventCount; ++n) {
        const TimerView timer = image.timerEvent(n);
        // In use: a first message or an output event.
        if (timer[TimerField::msgList] != 0 || timer[TimerField::outEvent] != 0)
            appendTimer(out, n, timer, locale);
    }
    return out;
}
