// The timer page's rules on records: validity of period and duration, what showing a timer
// repairs (and which repairs count as a change), the message list, the flags and the period
// dialog.
#include "editor/timer_rules.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/gui/dialog_seam.h"

namespace {

using Record = std::array<std::uint8_t, kTimerRecordSize>;

// 28800 seconds of the day, a start at 08:00:00.
constexpr int kEight = 8 * 3600;

// A valid start (24 December 2026 08:30:00), priority 1, nothing else.
Record plainTimer() {
    // The seven start bytes lead the record in second, minute, hour, weekday, day, month, year
    // order. Flags 0x01 puts priority 1 in the flag byte's low three bits.
    Record r{};
    const std::uint8_t start[] = {0x00, 0x30, 0x08, 0x04, 0x24, 0x12, 0x26};
    std::copy(std::begin(start), std::end(start), r.begin());
    r[TimerField::flags] = 0x01;
    return r;
}

// The record is taken by value, so each call returns a changed copy and the caller's record is
// untouched.
Record withPeriod(Record r, std::uint16_t period, std::uint32_t duration) {
    setTimerPeriod(r, period);
    setTimerDuration(r, duration);
    return r;
}

// The duration must end by 23:59:59: at noon (43200) 43199 passes and 43200 fails, and at 23:00
// 3599 passes. The period may reach 43200 while the start is at or before noon. After noon its
// limit is 86399 minus the start, so at 13:00 (46800) 39599 passes and 39600 fails. Both need at
// least 10.
TEST(TimerRules, PeriodAndDurationLimitsAgainstTheStart) {
    const struct {
        std::uint16_t period;
        std::uint32_t duration;
        int start;
        bool periodValid, durationValid;
    } cases[] = {
        {9, 9, kEight, false, false},
        {10, 10, kEight, true, true},
        {43200, 60, kEight, true, true},
        {43201, 60, kEight, false, true},
        {0xFFFF, 0xFFFFFFFF, kEight, false, false},
        // Up to 12:00:00 any period to 43200; after it at most up to 23:59:59.
        {43200, 43199, 43200, true, true},
        {43200, 43200, 43200, true, false},
        {39599, 39599, 46800, true, true},
        {39600, 39600, 46800, false, false},
        {10, 10, 86389, true, true},
        {10, 10, 86390, false, false},
        {3599, 3599, 23 * 3600, true, true},
    };
    for (const auto& c : cases) {
        const Record r = withPeriod(plainTimer(), c.period, c.duration);
        EXPECT_EQ(editor::checkPeriod(r, editor::PeriodTest::Period, c.start), c.periodValid)
            << c.period << " at " << c.start;
        EXPECT_EQ(editor::checkPeriod(r, editor::PeriodTest::Duration, c.start), c.durationValid)
            << c.duration << " at " << c.start;
    }
}

// Every timer of a default configuration is all zero (its start is repaired apart).
TEST(TimerRules, AnAllZeroTimerShowsAsAOneTimeTimerOfPriorityOne) {
    // Only the priority repair, 0 to 1, shows as a change. The byte comparison below proves
    // nothing else in the record was altered.
    Record r{};
    const editor::TimerShown shown = editor::showTimerRecord(r, kEight);
    EXPECT_EQ(shown.priority, 1);
    EXPECT_TRUE(shown.modified);
    EXPECT_EQ(shown.outEvent, 0);
    EXPECT_EQ(shown.recurrence, editor::Recurrence::OneTime);
    EXPECT_FALSE(shown.periodic);
    EXPECT_FALSE(shown.risingEdge);
    EXPECT_FALSE(shown.fallingEdge);
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_FALSE(shown.enabled);
    Record expected{};
    expected[TimerField::flags] = 0x01;
    EXPECT_EQ(r, expected);
}

// Which repairs count as the user's change and which change the record silently.
TEST(TimerRules, RepairsOfTheShownRecord) {
    // Repairs that report a change: priority 0 becomes 1, and an output event above 65 becomes 0.
    // Repairs that happen silently: operation 3 (flags 0x31) becomes 1, bit 7 of the days byte is
    // cleared, and a period below 10 is zeroed. Outputs 64 and 65 and the other flag bits (0x4F)
    // stay.
    const struct {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::uint8_t stored;
        bool modified;
    } cases[] = {
        {"priority 0", TimerField::flags, 0x00, 0x01, true},
        {"priority 7 and bits 3, 6", TimerField::flags, 0x4F, 0x4F, false},
        {"output event 66", TimerField::outEvent, 66, 0, true},
        {"output event 0xFF", TimerField::outEvent, 0xFF, 0, true},
        {"reset master", TimerField::outEvent, 64, 64, false},
        {"reset system", TimerField::outEvent, 65, 65, false},
        {"both edges", TimerField::flags, 0x31, 0x11, false},
        {"falling edge", TimerField::flags, 0x21, 0x21, false},
        {"days 0x81", TimerField::days, 0x81, 0x01, false},
        {"days 0xFF", TimerField::days, 0xFF, 0x7F, false},
        {"days 0x80", TimerField::days, 0x80, 0x00, false},
        {"period 5", TimerField::period, 5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record r = plainTimer();
        r[c.at] = c.value;
        const editor::TimerShown shown = editor::showTimerRecord(r, kEight);
        EXPECT_EQ(r[c.at], c.stored);
        EXPECT_EQ(shown.modified, c.modified);
    }
    // Once repaired, operation 3 reads as a rising edge only. A nonzero days byte short of all
    // seven days, here 0x01 after bit 7 is cleared, reads as weekly.
    Record r = plainTimer();
    r[TimerField::flags] = 0x31;
    const editor::TimerShown edges = editor::showTimerRecord(r, kEight);
    EXPECT_TRUE(edges.risingEdge);
    EXPECT_FALSE(edges.fallingEdge);
    r[TimerField::days] = 0x81;
    const editor::TimerShown weekly = editor::showTimerRecord(r, kEight);
    EXPECT_EQ(weekly.recurrence, editor::Recurrence::Weekly);
    EXPECT_EQ(weekly.days, 0x01);
}

// An invalid period turns the block off and zeroes both values. A zero duration, or one ending
// past 23:59:59, becomes 60. If start + 60 would pass 86399, it becomes 86399 minus the start
// instead: at 86350 that is 49. At 86370 the period limit is 29, so 60 turns the block off. None
// of this reports a change.
TEST(TimerRules, PeriodicBlock) {
    const struct {
        const char* what;
        std::uint16_t period;
        std::uint32_t duration;
        int start;
        bool periodic;
        std::uint16_t periodAfter;
        std::uint32_t durationAfter;
    } cases[] = {
        {"period 5 is off", 5, 3000, kEight, false, 0, 0},
        {"valid", 3600, 1800, kEight, true, 3600, 1800},
        {"duration 0 becomes 60", 3600, 0, kEight, true, 3600, 60},
        {"a stop past midnight becomes 60", 3600, 86399, kEight, true, 3600, 60},
        {"duration 0 at 23:58:59", 60, 0, 86339, true, 60, 60},
        // After 23:59:00 the repaired duration ends at 23:59:59.
        {"after 23:59:00", 30, 0, 86350, true, 30, 49},
        {"period 60 at 23:59:30", 60, 0, 86370, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record r = withPeriod(plainTimer(), c.period, c.duration);
        const editor::TimerShown shown = editor::showTimerRecord(r, c.start);
        EXPECT_EQ(shown.periodic, c.periodic);
        EXPECT_EQ(timerPeriod(r), c.periodAfter);
        EXPECT_EQ(timerDuration(r), c.durationAfter);
        EXPECT_FALSE(shown.modified);
        // Casting to long keeps the sum a signed value before it is compared with 86399.
        EXPECT_LE(c.start + long(timerDuration(r)), 86399);
    }
}

// The lambda copies the given entries into the message list and leaves later slots zero. Entries
// above 127 are removed and the later ones close the gap, which reports a change. A zero slot
// stays in the bytes but is left out of the shown list.
TEST(TimerRules, MessageListAndTheEnabledBit) {
    const auto list = [](std::initializer_list<std::uint8_t> entries) {
        Record r = plainTimer();
        std::copy(entries.begin(), entries.end(), r.begin() + TimerField::msgList);
        return r;
    };
    {
        // An entry above 127 is dropped: the others move up, the editor shows a change.
        Record r = list({5, 200, 7});
        const editor::TimerShown shown = editor::showTimerRecord(r, kEight);
        EXPECT_EQ(shown.messages, (std::vector<int>{5, 7}));
        EXPECT_TRUE(shown.modified);
        EXPECT_EQ(r, list({5, 7}));
    }
    {
        // An empty slot between two events stays.
        Record r = list({5, 0, 7});
        const editor::TimerShown shown = editor::showTimerRecord(r, kEight);
        EXPECT_EQ(shown.messages, (std::vector<int>{5, 7}));
        EXPECT_FALSE(shown.modified);
        EXPECT_EQ(r, list({5, 0, 7}));
    }
    // Bit 7 of the flags (0x80) is enabled only when the timer has a message or a nonzero output
    // event. Otherwise 0xC3 drops to 0x43 with the other bits kept. A list whose only entry is 128
    // ends up empty once that entry is dropped.
    const struct {
        const char* what;
        std::uint8_t message, outEvent;
        bool enabled;
    } enables[] = {
        {"nothing to do", 0, 0, false},
        {"a message event", 9, 0, true},
        {"an output event", 0, 3, true},
        {"only an invalid entry", 128, 0, false},
    };
    for (const auto& e : enables) {
        SCOPED_TRACE(e.what);
        Record r = list({e.message});
        r[TimerField::outEvent] = e.outEvent;
        r[TimerField::flags] = 0xC3;
        const editor::TimerShown shown = editor::showTimerRecord(r, kEight);
        EXPECT_EQ(shown.enabled, e.enabled);
        EXPECT_EQ(r[TimerField::flags], e.enabled ? 0xC3 : 0x43);
    }
    // The new list replaces the old one and the third slot is zeroed. Repeated entries are kept.
    Record r = list({1, 2, 3});
    editor::writeTimerMessages(r, std::vector<int>{9, 9});
    EXPECT_EQ(r, list({9, 9}));
}

// Whatever a record held, the first display leaves it as the page's rules want it, and showing
// it again changes nothing and counts no change.
TEST(TimerRules, AnyRecordIsSettledByOneDisplay) {
    // The fixed seed makes every run draw the same 2000 records.
    std::mt19937 random(4720);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> second(0, 86399);
    for (int n = 0; n < 2000; ++n) {
        Record r;
        for (std::uint8_t& b : r) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        // Every third record gets a period from 0 to 43299, a few of them above 43200, and a
        // duration within one day. This way the periodic rules are reached, not just the
        // all-out-of-range case.
        if (n % 3 == 0) {  // plenty of periods and durations in range too
            setTimerPeriod(r, static_cast<std::uint16_t>(second(random) % 43300));
            setTimerDuration(r, static_cast<std::uint32_t>(second(random)));
        }
        const int start = second(random);
        // The first result is discarded. The second display must find nothing left to repair:
        // identical bytes, and no change reported.
        editor::showTimerRecord(r, start);
        const Record settled = r;
        const editor::TimerShown again = editor::showTimerRecord(r, start);
        ASSERT_EQ(r, settled) << n;
        ASSERT_FALSE(again.modified) << n;
        ASSERT_GE(again.priority, 1);
        ASSERT_LE(again.outEvent, 65);
        // Operation 3 and days bit 7 never survive a display.
        ASSERT_NE(timerOperation(r), 3);
        ASSERT_EQ(r[TimerField::days] & 0x80, 0);
        if (again.periodic) {
            ASSERT_TRUE(editor::checkPeriod(r, editor::PeriodTest::Duration, start)) << n;
        } else {
            ASSERT_EQ(timerPeriod(r), 0);
            ASSERT_EQ(timerDuration(r), 0u);
        }
        // The shown enabled state always matches bit 7, and it is only set with something to do.
        ASSERT_EQ(again.enabled, (r[TimerField::flags] & 0x80) != 0);
        if (again.enabled) {
            ASSERT_TRUE(!again.messages.empty() || r[TimerField::outEvent] != 0);
        }
    }
}

// weekdaySet puts its seven flags into bits 0 to 6 in order, so the second and seventh give 0x42.
// recurrenceOf maps 0 to one-time, 0x7F to daily and anything else to weekly.
TEST(TimerRules, WeekdaysAndFlags) {
    EXPECT_EQ(editor::weekdaySet({}), 0x00);
    EXPECT_EQ(editor::weekdaySet({true, true, true, true, true, true, true}), 0x7F);
    EXPECT_EQ(editor::weekdaySet({false, true, false, false, false, false, true}), 0x42);
    EXPECT_EQ(editor::recurrenceOf(0x00), editor::Recurrence::OneTime);
    EXPECT_EQ(editor::recurrenceOf(0x7F), editor::Recurrence::Daily);
    EXPECT_EQ(editor::recurrenceOf(0x42), editor::Recurrence::Weekly);

    // Priority sits in bits 0-2, the operation in bits 4-5 (2 sets 0x20) and the enabled state in
    // bit 7. Every other bit passes through, as 0xFF with priority 1 giving 0xF9 shows.
    EXPECT_EQ(editor::withPriority(0xC8, 5), 0xCD);
    EXPECT_EQ(editor::withPriority(0xFF, 1), 0xF9);
    EXPECT_EQ(editor::withOperation(0xFF, 0), 0xCF);
    EXPECT_EQ(editor::withOperation(0x8B, 2), 0xAB);
    EXPECT_EQ(editor::withEnabled(0x4B, true), 0xCB);
    EXPECT_EQ(editor::withEnabled(0xCB, false), 0x4B);
}

// Answers must be plain ASCII digits, with leading zeros allowed and empty counting as 0. Zero
// passes, 1 to 9 are refused, and so is anything above periodLimit of the start. Overflowing digit
// strings, signs and blanks are refused too. At 86399 the limit leaves only 0.
TEST(TimerRules, PeriodDialogAnswers) {
    const struct {
        int start;
        const char* answer;
        std::optional<int> value;
    } cases[] = {
        {kEight, "43200", 43200},
        {kEight, "10", 10},
        {kEight, "0", 0},
        {kEight, "", 0},
        {kEight, "010", 10},
        {kEight, "43201", std::nullopt},
        {kEight, "9", std::nullopt},
        {kEight, "1", std::nullopt},
        {kEight, "1a", std::nullopt},
        {kEight, "-10", std::nullopt},
        {kEight, " 10", std::nullopt},
        {kEight, "99999999999999999999", std::nullopt},
        {23 * 3600, "3599", 3599},
        {23 * 3600, "3600", std::nullopt},
        {86399, "0", 0},
        {86399, "", 0},
        {86399, "10", std::nullopt},
        {43200, "43200", 43200},
        {43201, "43200", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            editor::parsePeriodAnswer(QString::fromLatin1(c.answer), editor::periodLimit(c.start)),
            c.value)
            << '"' << c.answer << "\" at " << c.start;
    }

    using kv::DialogAnswer;
    // The scripted answers are consumed in order, one per box. The two refused answers each bring
    // the box back, and Cancel returns the offered 3600 marked as unchanged.
    kv::ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok("43201"))
        .answer(DialogAnswer::ok("9"))
        .answer(DialogAnswer::cancel());
    // The box text "Seconds 10...43200" carries the limit passed in here. At 08:00 that limit is
    // 43200.
    const editor::CellAnswer answer = editor::askPeriod("3600", editor::periodLimit(kEight));
    EXPECT_EQ(answer.value, 3600);
    EXPECT_FALSE(answer.changed);
    ASSERT_EQ(dialogs.shown().size(), 3u);
    for (const kv::DialogRecord& shown : dialogs.shown()) {
        EXPECT_EQ(shown.kind, kv::DialogKind::InputBox);
        EXPECT_EQ(shown.caption, "Change interval time");
        EXPECT_EQ(shown.text, "Seconds 10...43200");
        EXPECT_EQ(shown.defaultText, "3600");
    }
}

}  // namespace
