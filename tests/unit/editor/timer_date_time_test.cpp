// A timer start against the PC clock and the pickers' dates and times, byte by byte.
#include "editor/timer_date_time.h"

#include <gtest/gtest.h>

namespace {

using Start = std::array<std::uint8_t, kBcdDateTimeSize>;

// Thursday 24 December 2026, 08:30:00: second, minute, hour, weekday, day, month, year.
constexpr Start kChristmasEve{0x00, 0x30, 0x08, 0x04, 0x24, 0x12, 0x26};

// Each byte reads as tens in its high nibble and units in its low nibble. So 0x1A gives 1*10+10 =
// 20 seconds and passes, hour 0x1F gives 25 and fails, year 0x9F gives 105 and fails. The limits
// the cases pin down are seconds and minutes below 60, hours below 24, day 1..31, month 1..12,
// weekday 1..7 and year up to 99.
TEST(TimerStart, ValidationReadsEachByteAsTwoDigits) {
    const struct {
        std::size_t at;
        std::uint8_t value;
        bool valid;
    } cases[] = {
        {BcdField::second, 0x60, false},  {BcdField::second, 0x59, true},
        {BcdField::second, 0x1A, true},  // 20 seconds: a nibble above 9 is not refused by itself
        {BcdField::minute, 0x60, false},  {BcdField::hour, 0x24, false},
        {BcdField::hour, 0x23, true},     {BcdField::hour, 0x1F, false},  // 25
        {BcdField::day, 0x00, false},     {BcdField::day, 0x32, false},
        {BcdField::day, 0x31, true},      {BcdField::month, 0x00, false},
        {BcdField::month, 0x13, false},   {BcdField::month, 0x0C, true},  // 12
        {BcdField::weekday, 0x00, false}, {BcdField::weekday, 0x08, false},
        {BcdField::weekday, 0x07, true},  {BcdField::year, 0xA0, false},
        {BcdField::year, 0x99, true},     {BcdField::year, 0x9F, false},  // 105
    };
    // The base start must pass first, so each case below fails only because of the one byte it
    // changes.
    EXPECT_TRUE(editor::timerStartValid(kChristmasEve));
    for (const auto& c : cases) {
        Start start = kChristmasEve;
        start[c.at] = c.value;
        EXPECT_EQ(editor::timerStartValid(start), c.valid)
            << "byte " << c.at << " = 0x" << std::hex << int(c.value);
    }
    // All zero fails (day, month and weekday 0 are below their minimum), and so does all 0xFF.
    Start zero{};
    EXPECT_FALSE(editor::timerStartValid(zero));
    Start ones;
    ones.fill(0xFF);
    EXPECT_FALSE(editor::timerStartValid(ones));
}

// Validation takes day 31 in any month; the date pickers cannot show a day its month lacks.
TEST(TimerStart, DaysTheirMonthLacks) {
    // The year byte reads as 20xx, as the shown date 2026 for 0x26 confirms. So 0x28 is a leap
    // year and 0x27 is not, and year 0x00 also accepts 29 February.
    const struct {
        std::uint8_t day, month, year;
        bool exists;
    } cases[] = {
        {0x31, 0x04, 0x26, false}, {0x30, 0x04, 0x26, true}, {0x30, 0x02, 0x28, false},
        {0x29, 0x02, 0x27, false}, {0x29, 0x02, 0x28, true}, {0x29, 0x02, 0x00, true},
        {0x31, 0x12, 0x99, true},  {0x31, 0x0C, 0x26, true},
    };
    for (const auto& c : cases) {
        Start start = kChristmasEve;
        start[BcdField::day] = c.day;
        start[BcdField::month] = c.month;
        start[BcdField::year] = c.year;
        // Validity is asserted first, so a false from timerStartDateExists comes from the calendar
        // alone.
        ASSERT_TRUE(editor::timerStartValid(start));
        EXPECT_EQ(editor::timerStartDateExists(start), c.exists)
            << std::hex << int(c.day) << "/" << int(c.month) << "/" << int(c.year);
        // For a missing date the pickers receive an invalid QDate rather than a day rolled into
        // the next month.
        EXPECT_EQ(editor::timerStartShown(start).date.isValid(), c.exists);
    }
}

TEST(TimerStart, FromThePcClock) {
    Start start;
    start.fill(0xFF);
    // The resulting bytes show each value written as two decimal digits: second 7 becomes 0x07,
    // hour 10 becomes 0x10, day 14 becomes 0x14. The last field, 1, lands in the weekday byte, and
    // the 500 leaves no trace.
    kv::SystemTime monday{2026, 12, 14, 10, 35, 7, 500, 1};
    editor::writeTimerStartFromClock(start, monday);
    EXPECT_EQ(start, (Start{0x07, 0x35, 0x10, 0x01, 0x14, 0x12, 0x26}));

    // A last field of 0 writes weekday 0x07, so this clock's 0 is stored as 7 inside the 1..7
    // range.
    kv::SystemTime sunday{2026, 12, 20, 23, 59, 59, 0, 0};
    editor::writeTimerStartFromClock(start, sunday);
    EXPECT_EQ(start, (Start{0x59, 0x59, 0x23, 0x07, 0x20, 0x12, 0x26}));
}

// Showing turns the BCD bytes into QDate and QTime. Writing them back reproduces all seven bytes,
// including weekday 0x04 for that Thursday.
TEST(TimerStart, IntoThePickersAndBack) {
    const editor::TimerStartShown shown = editor::timerStartShown(kChristmasEve);
    EXPECT_EQ(shown.date, QDate(2026, 12, 24));
    EXPECT_EQ(shown.time, QTime(8, 30, 0));
    Start back;
    back.fill(0x00);
    editor::writeTimerStartFromPickers(back, shown.date, shown.time);
    EXPECT_EQ(back, kChristmasEve);

    // The seconds byte 0x1A shows as 20 seconds. The shown date comes from the day, month and year
    // bytes alone, whatever the weekday byte says.
    Start odd = kChristmasEve;
    odd[BcdField::second] = 0x1A;
    odd[BcdField::weekday] = 0x02;  // not the date's weekday: not used for showing
    EXPECT_EQ(editor::timerStartShown(odd).time, QTime(8, 30, 20));
    EXPECT_EQ(editor::timerStartShown(odd).date, QDate(2026, 12, 24));
}

// Writing from the pickers recomputes the weekday as Monday 1 to Sunday 7, so 1 January 2030 gives
// 0x02 and 29 February 2032 gives 0x07. Only the low nibble is replaced: 0x35 becomes 0x32. The
// year keeps two digits, so 1999 gives 0x99.
TEST(TimerStart, FromThePickersTheWeekdayFollowsTheDate) {
    const struct {
        QDate date;
        std::uint8_t weekdayBefore;
        Start after;
    } cases[] = {
        // 1 January 2030 is a Tuesday, whatever the byte held.
        {QDate(2030, 1, 1), 0x05, {0x05, 0x04, 0x03, 0x02, 0x01, 0x01, 0x30}},
        {QDate(2030, 1, 1), 0x07, {0x05, 0x04, 0x03, 0x02, 0x01, 0x01, 0x30}},
        // The high nibble of the weekday byte is kept.
        {QDate(2030, 1, 1), 0x35, {0x05, 0x04, 0x03, 0x32, 0x01, 0x01, 0x30}},
        // Sunday 29 February 2032.
        {QDate(2032, 2, 29), 0x01, {0x05, 0x04, 0x03, 0x07, 0x29, 0x02, 0x32}},
        // Only the last two digits of the year are kept.
        {QDate(1999, 12, 31), 0x01, {0x05, 0x04, 0x03, 0x05, 0x31, 0x12, 0x99}},
    };
    for (const auto& c : cases) {
        Start start = kChristmasEve;
        start[BcdField::weekday] = c.weekdayBefore;
        // The 999 milliseconds are dropped; the seconds byte is 0x05.
        editor::writeTimerStartFromPickers(start, c.date, QTime(3, 4, 5, 999));
        EXPECT_EQ(start, c.after) << c.date.toString(Qt::ISODate).toStdString();
    }
    // Nothing that does not exist is written.
    Start start = kChristmasEve;
    // Neither 30 February nor QTime(24, 0) is valid, so both calls leave every byte as it was.
    editor::writeTimerStartFromPickers(start, QDate(2026, 2, 30), QTime(8, 0));
    editor::writeTimerStartFromPickers(start, QDate(2026, 2, 3), QTime(24, 0));
    EXPECT_EQ(start, kChristmasEve);
}

// secondsOfDay is hours*3600 + minutes*60 + seconds, dropping milliseconds, and an invalid QTime
// gives 0. timeOfDay clamps its argument to 0..86399 before converting, so 86459 gives 23:59:59
// and -1 gives midnight.
TEST(TimerStart, SecondsOfDayAndBack) {
    const struct {
        QTime time;
        int seconds;
    } cases[] = {
        {QTime(0, 0, 0), 0},
        {QTime(12, 0, 0), 43200},
        {QTime(23, 59, 59), 86399},
        {QTime(13, 0, 0, 999), 46800},  // milliseconds dropped
        {QTime(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor::secondsOfDay(c.time), c.seconds) << c.seconds;
    }
    EXPECT_EQ(editor::timeOfDay(8 * 3600 + 3600), QTime(9, 0, 0));
    EXPECT_EQ(editor::timeOfDay(23 * 3600 + 3599), QTime(23, 59, 59));
    EXPECT_EQ(editor::timeOfDay(86399 + 60), QTime(23, 59, 59));  // never past the day
    EXPECT_EQ(editor::timeOfDay(-1), QTime(0, 0, 0));
}

}  // namespace
