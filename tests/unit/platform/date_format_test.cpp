/*
 * Tests kv::formatDate and kv::formatTime, which render a SystemTime through a picture string in a
 * given QLocale and return an empty optional when the date or time does not exist or the text does
 * not fit the room given. The cases pin the picture tokens, quoting, the weekday taken from the
 * date rather than the dayOfWeek field, the accepted year range 1601 to 30827, and a room that
 * counts one character beyond the text.
 */
#include "platform/core/date_format.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

using kv::SystemTime;

// The C locale gives fixed English day and month names, so the expected strings do not depend on
// the machine running the test.
const QLocale kC(QLocale::C);

// Sets only the date fields; every other field keeps what a default-constructed SystemTime holds.
SystemTime date(int y, int m, int d) {
    SystemTime t;
    t.year = y;
    t.month = m;
    t.day = d;
    return t;
}

// Sets only the time fields, leaving the date fields at their defaults.
SystemTime time(int h, int m, int s, int ms = 0) {
    SystemTime t;
    t.hour = h;
    t.minute = m;
    t.second = s;
    t.milliseconds = ms;
    return t;
}

TEST(DateFormat, FormatsThePicturesInUse) {
    SystemTime leap = date(2024, 2, 29);
    leap.dayOfWeek = 1;  // wrong on purpose: the weekday comes from the date (a Thursday)
    EXPECT_EQ(kv::formatDate(leap, kv::kClockDatePicture, kC), "Thu, 29/02/2024");
    EXPECT_EQ(kv::formatDate(date(2000, 1, 2), kv::kClockDatePicture, kC), "Sun, 02/01/2000");
    EXPECT_EQ(kv::formatDate(date(2031, 12, 1), kv::kReportDatePicture, kC), "01/12/2031");
    EXPECT_EQ(kv::formatTime(time(7, 5, 9), kv::kClockTimePicture, kC), "07:05.09");
    // Milliseconds are dropped, not rounded: 23:59:59.999 still shows 59 seconds.
    EXPECT_EQ(kv::formatTime(time(23, 59, 59, 999), kv::kClockTimePicture, kC), "23:59.59");
    EXPECT_EQ(kv::formatTime(time(0, 0, 0), kv::kClockTimePicture, kC), "00:00.00");
}

TEST(DateFormat, PictureSyntax) {
    struct Case {
        const char16_t* picture;
        const char* date;
        const char* time;
    };
    SystemTime t = date(2005, 3, 7);  // a Monday
    t.hour = 14;
    t.minute = 8;
    t.second = 3;
    // A null entry skips that function for the picture. The cases show that y gives 5 and yy gives
    // 05 for 2005, a doubled quote inside quotes gives one quote, an unclosed quote runs to the
    // end, h is the 12-hour clock (14 gives 2), t is the first letter of PM, and brackets pass
    // through unchanged.
    const Case cases[] = {
        {u"d/M/y", "7/3/5", nullptr},
        {u"dddd d MMMM yy", "Monday 7 March 05", nullptr},
        {u"MMM yyyy", "Mar 2005", nullptr},
        {u"'d''s' dd", "d's 07", nullptr},
        {u"'unterminated", "unterminated", "unterminated"},
        {u"h:m:s tt", nullptr, "2:8:3 PM"},
        {u"hh t", nullptr, "02 P"},
        {u"H.mm", nullptr, "14.08"},
        {u"[x]", "[x]", "[x]"},
    };
    for (const Case& c : cases) {
        const QStringView picture(c.picture);
        if (c.date) {
            EXPECT_EQ(kv::formatDate(t, picture, kC), QString::fromUtf8(c.date))
                << picture.toString().toStdString();
        }
        if (c.time) {
            EXPECT_EQ(kv::formatTime(t, picture, kC), QString::fromUtf8(c.time))
                << picture.toString().toStdString();
        }
    }
    // Hour 0 shows as 12 on the 12-hour clock and is AM; noon is 12 PM.
    EXPECT_EQ(kv::formatTime(time(0, 30, 0), u"h tt", kC), "12 AM");
    EXPECT_EQ(kv::formatTime(time(12, 0, 0), u"h tt", kC), "12 PM");
}

TEST(DateFormat, WeekdayNameComesFromTheLocale) {
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const SystemTime t = date(2024, 2, 29);
    // Qt numbers days from Monday as 1, so 4 is Thursday, the weekday of 29 February 2024.
    EXPECT_EQ(kv::formatDate(t, kv::kClockDatePicture, italian),
              italian.dayName(4, QLocale::ShortFormat) + ", 29/02/2024");
    // Without a locale the user's one is used.
    EXPECT_EQ(kv::formatDate(t, kv::kClockDatePicture),
              kv::formatDate(t, kv::kClockDatePicture, QLocale::system()));
    EXPECT_EQ(kv::formatTime(time(1, 2, 3), kv::kClockTimePicture),
              kv::formatTime(time(1, 2, 3), kv::kClockTimePicture, QLocale::system()));
}

TEST(DateFormat, DatesThatDoNotExistDoNotFormat) {
    // Rejected: month 0, 13 and -1, day 0 and 32, 31 April, 29 February in 2023 and in 1900 (a
    // century year not divisible by 400), years below 1601 or above 30827, and year 0.
    const SystemTime invalid[] = {
        date(2024, 0, 1),   date(2024, 13, 1), date(2024, 1, 0),  date(2024, 1, 32),
        date(2024, 4, 31),  date(2023, 2, 29), date(1900, 2, 29), date(2024, -1, 1),
        date(1600, 12, 31), date(30828, 1, 1), date(0, 1, 1),
    };
    for (const SystemTime& t : invalid) {
        EXPECT_FALSE(kv::formatDate(t, kv::kReportDatePicture, kC).has_value())
            << t.year << "-" << t.month << "-" << t.day;
    }
    // 2000 is a leap year because it divides by 400; the first and last days of the accepted range
    // both format.
    const SystemTime valid[] = {date(2000, 2, 29), date(2024, 4, 30), date(1601, 1, 1),
                                date(30827, 12, 31)};
    for (const SystemTime& t : valid) {
        EXPECT_TRUE(kv::formatDate(t, kv::kReportDatePicture, kC).has_value())
            << t.year << "-" << t.month << "-" << t.day;
    }
}

TEST(DateFormat, TimesThatDoNotExistDoNotFormat) {
    // No hour 24, minute 60, second 60 or millisecond 1000 is accepted.
    const SystemTime invalid[] = {time(24, 0, 0), time(-1, 0, 0), time(0, 60, 0),
                                  time(0, -1, 0), time(0, 0, 60), time(0, 0, 0, 1000)};
    for (const SystemTime& t : invalid) {
        EXPECT_FALSE(kv::formatTime(t, kv::kClockTimePicture, kC).has_value())
            << t.hour << ":" << t.minute << ":" << t.second << "." << t.milliseconds;
    }
    // The time does not depend on the date fields, nor the date on the time fields.
    EXPECT_TRUE(kv::formatTime(time(12, 0, 0), kv::kClockTimePicture, kC).has_value());
    SystemTime dateOnly = date(2024, 5, 6);
    // An hour of 99 would make the time invalid, yet the date still formats.
    dateOnly.hour = 99;
    EXPECT_TRUE(kv::formatDate(dateOnly, kv::kReportDatePicture, kC).has_value());
}

TEST(DateFormat, TextMustFitTheGivenRoom) {
    const SystemTime t = date(2024, 2, 29);  // "Thu, 29/02/2024": 15 characters
    // The room counts one character beyond the text: the 15 characters need 16.
    EXPECT_EQ(kv::formatDate(t, kv::kClockDatePicture, kC, 16), "Thu, 29/02/2024");
    EXPECT_FALSE(kv::formatDate(t, kv::kClockDatePicture, kC, 15).has_value());
    // "01:02.03" is 8 characters, so it needs a room of 9.
    EXPECT_EQ(kv::formatTime(time(1, 2, 3), kv::kClockTimePicture, kC, 9), "01:02.03");
    EXPECT_FALSE(kv::formatTime(time(1, 2, 3), kv::kClockTimePicture, kC, 8).has_value());
}

TEST(DateFormat, LocalTimeNowIsAValidDateAndTime) {
    const SystemTime now = kv::localTimeNow();
    EXPECT_TRUE(kv::formatDate(now, kv::kClockDatePicture).has_value());
    EXPECT_TRUE(kv::formatTime(now, kv::kClockTimePicture).has_value());
    // Qt gives 7 for Sunday and % 7 maps it to 0, so localTimeNow counts Sunday as 0 and Monday to
    // Saturday as 1 to 6.
    EXPECT_EQ(now.dayOfWeek, QDate(now.year, now.month, now.day).dayOfWeek() % 7);
}

}  // namespace
