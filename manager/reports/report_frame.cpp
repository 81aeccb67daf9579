// The lines around every report body: title, creation line and the nothing-found line.
#include "reports/report_bodies.h"

// The four frames are built once and shared. The desk, I/O and timer frames use the same window
// caption and differ only in their title and nothing-found line.
const ReportFrame& reportFrame(ReportKind kind) {
    static const QString configurationCaption = QStringLiteral("Configuration report");
    static const ReportFrame frames[] = {
        {QStringLiteral("Status report"),
         QStringLiteral("Status report of the master with address "), QString(), false},
        {configurationCaption,
         QStringLiteral("Desk microphones configuration report of the master with address "),
         QStringLiteral("NO DESK MICROPHONE UNITS CONNECTED TO THE MASTER"), true},
        {configurationCaption,
         QStringLiteral("I/O cards configuration report of the master with address "),
         QStringLiteral("NO I/O CARDS CONNECTED TO THE MASTER"), true},
        {configurationCaption,
         QStringLiteral("Programmed timers configuration report of the master with address "),
         QStringLiteral("NO TIMERS CREATED FOR MASTER"), true},
    };
    // A kind outside rkStatus..rkTimers falls back to the status frame rather than indexing past
    // the table.
    return frames[kind >= rkStatus && kind <= rkTimers ? kind : rkStatus];
}

ReportLines composeReport(const ReportFrame& frame, int masterAddress, const kv::SystemTime& now,
                          ReportLines body, const QLocale& locale) {
    static const QString noValue = QStringLiteral("-");
    ReportLines out;
    // At most four lines come on top of the body: the title, the creation line, an empty line and
    // perhaps the nothing-found line.
    out.reserve(body.size() + 4);
    out.push_back({frame.title + QString::number(masterAddress), rsTitle});
    // A date or time the locale cannot format shows as "-", so the line is still written in full.
    out.push_back({QStringLiteral("Creation date-hour: ") +
                       kv::formatDate(now, kv::kReportDatePicture, locale).value_or(noValue) +
                       QStringLiteral(" - ") +
                       kv::formatTime(now, kv::kClockTimePicture, locale).value_or(noValue),
                   rsHeading});
    out.push_back({QString(), rsHeading});
    const bool empty = body.empty();
    std::move(body.begin(), body.end(), std::back_inserter(out));
    // The status frame has configuration false, so its empty nothing-found text is never added. An
    // empty configuration body gets a line such as "NO I/O CARDS CONNECTED TO THE MASTER".
    if (frame.configuration && empty)
        out.push_back({frame.nothingFound, rsHeading});
    return out;
}
