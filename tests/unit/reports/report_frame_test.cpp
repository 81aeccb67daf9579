// The lines around every report: title with the address, creation line, nothing-found line.
#include "report_fixtures.h"

namespace {

// A fixed creation time used by every case. Each of its fields has two digits, so the expected
// line shows the order plainly: day/month/year, then hour:minute.second, as in 14/12/2026 -
// 10:25.17.
kv::SystemTime december14() {
    kv::SystemTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 14;
    t.hour = 10;
    t.minute = 25;
    t.second = 17;
    return t;
}

// Each kind has a caption, a configuration flag and the lines of an empty body. Only rkStatus is
// not a configuration report, and only it adds no nothing-found line after the empty heading line.
TEST(ReportFrame, TitleCreationLineAndNothingFoundPerKind) {
    const struct {
        ReportKind kind;
        const char* caption;
        ReportLines lines;
    } cases[] = {
        {rkStatus,
         "Status report",
         {{"Status report of the master with address 4", rsTitle},
          {"Creation date-hour: 14/12/2026 - 10:25.17", rsHeading},
          {"", rsHeading}}},
        {rkDeskUnits,
         "Configuration report",
         {{"Desk microphones configuration report of the master with address 4", rsTitle},
          {"Creation date-hour: 14/12/2026 - 10:25.17", rsHeading},
          {"", rsHeading},
          {"NO DESK MICROPHONE UNITS CONNECTED TO THE MASTER", rsHeading}}},
        {rkIoCards,
         "Configuration report",
         {{"I/O cards configuration report of the master with address 4", rsTitle},
          {"Creation date-hour: 14/12/2026 - 10:25.17", rsHeading},
          {"", rsHeading},
          {"NO I/O CARDS CONNECTED TO THE MASTER", rsHeading}}},
        {rkTimers,
         "Configuration report",
         {{"Programmed timers configuration report of the master with address 4", rsTitle},
          {"Creation date-hour: 14/12/2026 - 10:25.17", rsHeading},
          {"", rsHeading},
          {"NO TIMERS CREATED FOR MASTER", rsHeading}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const ReportFrame& frame = reportFrame(c.kind);
        EXPECT_EQ(frame.caption, c.caption);
        EXPECT_EQ(frame.configuration, c.kind != rkStatus);
        // With an empty body and address 4 the report has three frame lines. The configuration
        // kinds add their own upper-case nothing-found line after them.
        EXPECT_EQ(composeReport(frame, 4, december14(), {}, QLocale::c()), c.lines);

        // A body that holds anything, even one empty line, leaves the nothing-found line out.
        ReportLines lines = composeReport(frame, 4, december14(), {{"", rsBody}}, QLocale::c());
        // Four lines: the title, the creation line, the empty heading line and the one body line.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[3], (ReportLine{"", rsBody}));
    }
}

// The hour and minute are zero, and the day, month and second have one digit. Each field is padded
// to two digits, so 1 February at 00:00:05 prints as 01/02/2026 - 00:00.05.
TEST(ReportFrame, CreationTimeOfDayStartsAtMidnight) {
    kv::SystemTime t = december14();
    t.hour = 0;
    t.minute = 0;
    t.second = 5;
    t.day = 1;
    t.month = 2;
    const ReportLines lines = composeReport(reportFrame(rkStatus), 0, t, {}, QLocale::c());
    EXPECT_EQ(lines[1].text, "Creation date-hour: 01/02/2026 - 00:00.05");
}

}  // namespace
