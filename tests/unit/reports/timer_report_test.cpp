// The timer report's body: one section per timer event in use.
#include <vector>

#include "report_fixtures.h"

namespace {

// Holds the fields of one timer event record as put writes them. Every field defaults to zero, so
// a Timer with nothing else set writes an all-zero record for timer n.
struct Timer {
    int n = 1;
    TBcdDateTime start{};  // packed BCD: second, minute, hour, weekday, day, month, year - 2000
    std::uint8_t days = 0;
    std::uint16_t period = 0;
    std::uint32_t duration = 0;
    std::uint8_t outEvent = 0;
    std::uint8_t flags = 0;
    std::vector<std::pair<int, std::uint8_t>> messages;  // slot 1..16, message event
};

// Writes each field into the record returned by image.timerEvent(t.n). Period and duration go
// through their setters. Message slots count from 1, so slot 1 lands at msgList and slot 16 at
// msgList + 15.
void put(TConfigImage& image, const Timer& t) {
    const auto record = image.timerEvent(t.n);
    std::copy(t.start.begin(), t.start.end(), record.begin() + TimerField::start);
    record[TimerField::days] = t.days;
    setTimerPeriod(record, t.period);
    setTimerDuration(record, t.duration);
    record[TimerField::outEvent] = t.outEvent;
    record[TimerField::flags] = t.flags;
    for (const auto& [slot, message] : t.messages)
        record[TimerField::msgList + std::size_t(slot - 1)] = message;
}

// Starts from a zeroed image, so every timer that is not put stays all zero. The body is formatted
// in the C locale.
ReportLines body(std::initializer_list<Timer> timers) {
    TConfigImage image{};
    for (const Timer& t : timers)
        put(image, t);
    return timerReportBody(image, QLocale::c());
}

// A timer gets a section when its first message slot or its output event is nonzero. notInUse has
// neither and is left out; everyDay has only the output event, and daily has only messages.
TEST(TimerReport, GoldenLinesOfTheTimersInUse) {
    Timer daily;
    daily.n = 1;
    daily.start = {0x00, 0x00, 0x08, 0x01, 0x14, 0x12, 0x26};  // 14/12/2026 08:00:00
    daily.days = 0x7F;
    daily.period = 600;
    daily.duration = 3600;
    daily.flags = TimerFlags::enabled | 3;
    daily.messages = {{1, 5}, {3, 17}, {16, 127}};

    // With duration 0 the section reads Event date and Event time, says No periodic event and has
    // no stop line. 0xFF still counts as weekly and lists all seven days.
    Timer everyDay;  // all weekday bits and bit 7
    everyDay.n = 2;
    everyDay.start = {0x59, 0x59, 0x23, 0x02, 0x29, 0x02, 0x28};  // 29/02/2028 23:59:59
    everyDay.days = 0xFF;
    everyDay.outEvent = OutEventValue::resetSystem;
    everyDay.flags = 0x30;  // both edges, priority 0, disabled

    Timer notInUse;  // messages only after an empty first slot, no output event
    notInUse.n = 3;
    notInUse.days = 0x7F;
    notInUse.messages = {{2, 9}, {5, 10}};

    // 12:30 plus 43200 s reaches 00:30 of the next day, so the stop time is a dash. Because the
    // duration is nonzero, the section still prints Period = 0 sec. even though the period is 0.
    Timer twoDays;
    twoDays.n = 16;
    twoDays.start = {0x00, 0x30, 0x12, 0x01, 0x01, 0x01, 0x00};  // 01/01/2000 12:30:00
    twoDays.days = TimerDays::weekdayBit(1) | TimerDays::weekdayBit(5);
    twoDays.duration = 43200;  // stops past midnight
    twoDays.outEvent = OutEventValue::resetMaster;
    twoDays.flags = 0x17;  // rising edge, priority 7
    twoDays.messages = {{1, 1}};

    // Hour 0x25 and 31 April give dashes for both the date and the time. TimerDays::unused prints
    // like the no-day case, and output event 12 prints as its number.
    Timer badStart;  // neither the date nor the time exists
    badStart.n = 127;
    badStart.start = {0x00, 0x00, 0x25, 0x01, 0x31, 0x04, 0x26};  // 31/04/2026 25:00:00
    badStart.days = TimerDays::unused;
    badStart.outEvent = 12;
    badStart.flags = TimerFlags::enabled | 0x20 | 5;  // falling edge

    // Each section runs: heading and empty line, recurrence, date and time, period and stop lines,
    // priority, enable, empty line, message list (EMPTY when there are none), empty line, output
    // event line, empty line.
    const ReportLines expected = {
        {"Setting of timer event 1", rsHeading},
        {"", rsHeading},
        {"Daily event", rsBody},
        {"Event start date 14/12/2026", rsBody},
        {"Event start time 08:00.00", rsBody},
        {"Period = 600 sec.", rsBody},
        {"Stop time 09:00.00", rsBody},
        {"Timer Priority = 3", rsBody},
        {"Timer enable = ON", rsBody},
        {"", rsBody},
        {"Message event list", rsSubHeading},
        {"Message event 5", rsBody},
        {"Message event 17", rsBody},
        {"Message event 127", rsBody},
        {"", rsBody},
        {"No Timer Output event set", rsBody},
        {"", rsBody},

        {"Setting of timer event 2", rsHeading},
        {"", rsHeading},
        {"Weekly event (Mon, Tue, Wed, Thu, Fri, Sat, Sun)", rsBody},
        {"Event date 29/02/2028", rsBody},
        {"Event time 23:59.59", rsBody},
        {"No periodic event", rsBody},
        {"Timer Priority = 0", rsBody},
        {"Timer enable = OFF", rsBody},
        {"", rsBody},
        {"Message event list EMPTY", rsSubHeading},
        {"", rsBody},
        {"Timer Output event SYSTEM RESET - Rising and falling edges operation", rsBody},
        {"", rsBody},

        {"Setting of timer event 16", rsHeading},
        {"", rsHeading},
        {"Weekly event (Mon, Fri)", rsBody},
        {"Event start date 01/01/2000", rsBody},
        {"Event start time 12:30.00", rsBody},
        {"Period = 0 sec.", rsBody},
        {"Stop time -", rsBody},
        {"Timer Priority = 7", rsBody},
        {"Timer enable = OFF", rsBody},
        {"", rsBody},
        {"Message event list", rsSubHeading},
        {"Message event 1", rsBody},
        {"", rsBody},
        {"Timer Output event MASTER RESET - Rising edge operation", rsBody},
        {"", rsBody},

        {"Setting of timer event 127", rsHeading},
        {"", rsHeading},
        {"Weekly event)", rsBody},
        {"Event date -", rsBody},
        {"Event time -", rsBody},
        {"No periodic event", rsBody},
        {"Timer Priority = 5", rsBody},
        {"Timer enable = ON", rsBody},
        {"", rsBody},
        {"Message event list EMPTY", rsSubHeading},
        {"", rsBody},
        {"Timer Output event 12 - Falling edge operation", rsBody},
        {"", rsBody},
    };
    EXPECT_EQ(body({daily, everyDay, notInUse, twoDays, badStart}), expected);
}

// 0 means a one-time event and exactly 0x7F means daily. Any other value is weekly and lists bits
// 0 to 6 as Mon to Sun; for example 0x2A has bits 1, 3 and 5 set and reads Tue, Thu, Sat.
TEST(TimerReport, RecurrenceFromTheWeekdayBits) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x00, "One time event"},
        {0x7F, "Daily event"},
        {0x01, "Weekly event (Mon)"},
        {0x40, "Weekly event (Sun)"},
        {0x2A, "Weekly event (Tue, Thu, Sat)"},
        {0xC1, "Weekly event (Mon, Sun)"},  // bit 7 does not count
        {0x80, "Weekly event)"},            // no day: the cut takes the " ("
    };
    for (const auto& [days, text] : cases) {
        Timer t;
        t.days = days;
        // Output event 1 keeps the timer in use even though it has no message.
        t.outEvent = 1;
        const ReportLines lines = body({t});
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2].text, text) << int(days);
    }
}

// The stop time is shown only while start + duration stays before midnight. 10:15:30 + 3:50:45
// gives 14:06:15, but 23:00 + 3600 s reaches 24:00 and gives a dash.
TEST(TimerReport, StopTimeIsTheStartPlusTheDurationOrADashFromMidnightOn) {
    const struct {
        std::uint8_t hour, minute, second;  // BCD
        std::uint32_t duration;
        const char* stop;
    } cases[] = {
        {0x08, 0x00, 0x00, 3600, "Stop time 09:00.00"},
        {0x00, 0x00, 0x00, 1, "Stop time 00:00.01"},
        {0x10, 0x15, 0x30, 3 * 3600 + 50 * 60 + 45, "Stop time 14:06.15"},
        {0x23, 0x00, 0x00, 3599, "Stop time 23:59.59"},
        {0x23, 0x00, 0x00, 3600, "Stop time -"},  // midnight
        {0x00, 0x00, 0x00, 86400, "Stop time -"},
        {0x12, 0x00, 0x00, 0xFFFFFFFF, "Stop time -"},  // no overflow back into the day
        {0x07, 0x75, 0x00, 60, "Stop time -"},          // the start is no time of day
    };
    for (const auto& c : cases) {
        Timer t;
        // The date stays at 01/01/2026 and only the time of day changes between cases.
        t.start = {c.second, c.minute, c.hour, 0x01, 0x01, 0x01, 0x26};
        t.duration = c.duration;
        t.outEvent = 1;
        const ReportLines lines = body({t});
        // lines[6] is the stop line, after the heading, empty line, recurrence, start date, start
        // time and period.
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[6].text, c.stop)
            << int(c.hour) << ":" << int(c.minute) << " + " << c.duration;
    }
}

// Events 64 and 65 print as MASTER RESET and SYSTEM RESET, 0 as no event, and others by number.
// Flag 0x10 means rising, 0x20 falling, both together mean both edges and neither means level.
// Other flag bits do not change this, as 0xCF shows.
TEST(TimerReport, OutputEventOperations) {
    const struct {
        std::uint8_t outEvent, flags;
        const char* text;
    } cases[] = {
        {0, 0x30, "No Timer Output event set"},
        {1, 0x00, "Timer Output event 1 - level operation"},
        {63, 0x10, "Timer Output event 63 - Rising edge operation"},
        {64, 0x20, "Timer Output event MASTER RESET - Falling edge operation"},
        {65, 0x30, "Timer Output event SYSTEM RESET - Rising and falling edges operation"},
        {66, 0xCF, "Timer Output event 66 - level operation"},  // printed as it is
    };
    for (const auto& c : cases) {
        Timer t;
        t.outEvent = c.outEvent;
        t.flags = c.flags;
        // A message in slot 1 keeps the timer in use even with outEvent 0.
        t.messages = {{1, 2}};
        const ReportLines lines = body({t});
        ASSERT_GE(lines.size(), 2u);
        // The output line is the last but one, just before the closing empty line.
        EXPECT_EQ(lines[lines.size() - 2].text, c.text);
    }
}

// Slot 1 is empty and the output event is 0, so no section is given, however the other fields are
// set.
TEST(TimerReport, NoTimerInUseGivesNothing) {
    Timer t;
    t.days = 0x7F;
    t.duration = 60;
    t.flags = 0xFF;
    t.messages = {{2, 1}, {16, 3}};
    EXPECT_TRUE(body({t}).empty());
}

// With every byte 0xFF all 127 timers are in use, and each gets a full section.
TEST(TimerReport, AnAllFFImageListsEveryTimerWhole) {
    TConfigImage image;
    image.bytes.fill(0xFF);
    const ReportLines lines = timerReportBody(image, QLocale::c());
    // Heading, empty, recurrence; date, time, period, stop; priority, enable, empty; list heading;
    // 16 messages; empty; output line; empty: 30 lines in all.
    constexpr std::size_t kSectionLines = 3 + 4 + 3 + 1 + 16 + 1 + 1 + 1;
    ASSERT_EQ(lines.size(), 127 * kSectionLines);
    const ReportLines first = {
        {"Setting of timer event 1", rsHeading},
        {"", rsHeading},
        {"Weekly event (Mon, Tue, Wed, Thu, Fri, Sat, Sun)", rsBody},
        {"Event start date -", rsBody},
        {"Event start time -", rsBody},
        {"Period = 65535 sec.", rsBody},
        {"Stop time -", rsBody},
        {"Timer Priority = 7", rsBody},
        {"Timer enable = ON", rsBody},
        {"", rsBody},
        {"Message event list", rsSubHeading},
        {"Message event 255", rsBody},
    };
    EXPECT_EQ(slice(lines, 0, first.size()), first);
    EXPECT_EQ(lines[kSectionLines - 2].text,
              "Timer Output event 255 - Rising and falling edges operation");
    // The last section, for timer 127, starts at index 126 * 30 = 3780.
    EXPECT_EQ(lines[126 * kSectionLines].text, "Setting of timer event 127");
}

}  // namespace
