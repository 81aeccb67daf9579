/*
 * Applies the timer page's rules to a raw timer record held as a fixed-size byte span.
 * showTimerRecord repairs the record in place and reports what the page should show. To do this it
 * relies on checkPeriod and repairedDuration for the period block, timerMessages and
 * writeTimerMessages for the message list, and timerHasWork with withEnabled for the enabled bit.
 * The period dialog repeats the input box until parsePeriodAnswer, a narrower parseCellAnswer,
 * accepts an answer.
 */
#include "editor/timer_rules.h"

#include <algorithm>

#include "editor/timer_date_time.h"
#include "platform/gui/input_box.h"

namespace editor {

namespace {

// Any stored output event above this value is replaced by none.
constexpr std::uint8_t kMaxOutEventValue = OutEventValue::resetSystem;
constexpr std::uint8_t kRisingBit = 1u << TimerFlags::operationShift;   // operation 1
constexpr std::uint8_t kFallingBit = 2u << TimerFlags::operationShift;  // operation 2

}  // namespace

bool checkPeriod(ConstTimerRecord record, PeriodTest test, int startSeconds) {
    // `left` is the number of seconds from the start to the last second of the day. A start at
    // 13:00:00 (46800) leaves 39599, so a period of 40000 fails while 3600 passes. A start at
    // 11:00:00 accepts any period up to kMaxPeriod.
    const long long left = kLastSecondOfDay - startSeconds;
    if (test == PeriodTest::Period) {
        const int period = timerPeriod(record);
        if (period < kMinPeriod || period > kMaxPeriod) {
            return false;
        }
        return startSeconds <= kNoon || period <= left;
    }
    const std::uint32_t duration = timerDuration(record);
    return duration >= std::uint32_t(kMinPeriod) && duration <= left;
}

std::uint32_t repairedDuration(int startSeconds) {
    const long long left = kLastSecondOfDay - startSeconds;
    // With a start at 23:59:30 (86370), `left` is 29, so the result is 29 rather than 60. A start
    // past the last second clamps to 0.
    return static_cast<std::uint32_t>(std::clamp<long long>(left, 0, kRepairedDuration));
}

Recurrence recurrenceOf(std::uint8_t days) {
    switch (days) {
        case TimerDays::oneTime:
            return Recurrence::OneTime;
        case TimerDays::daily:
            return Recurrence::Daily;
        // Any set other than the two fixed values, including a single day, counts as weekly.
        default:
            return Recurrence::Weekly;
    }
}

TimerShown showTimerRecord(TimerRecord record, int startSeconds) {
    TimerShown shown;
    // A reference into the record, so every change to `flags` below is stored.
    std::uint8_t& flags = record[TimerField::flags];

    shown.priority = flags & TimerFlags::priorityMask;
    if (shown.priority == 0) {
        shown.priority = 1;
        flags = withPriority(flags, 1);
        shown.modified = true;
    }

    if (record[TimerField::outEvent] > kMaxOutEventValue) {
        record[TimerField::outEvent] = OutEventValue::none;
        shown.modified = true;
    }
    shown.outEvent = record[TimerField::outEvent];

    // Both edges are not offered: a stored 3 shows, and stays, as the rising edge alone.
    if ((flags & kRisingBit) != 0) {
        shown.risingEdge = true;
        flags = static_cast<std::uint8_t>(flags & ~kFallingBit);
    }
    shown.fallingEdge = (flags & kFallingBit) != 0;

    // When the period is not valid, the timer stops being periodic and both values become 0. When
    // only the duration fails, the timer stays periodic.
    if (!checkPeriod(record, PeriodTest::Period, startSeconds)) {
        setTimerPeriod(record, 0);
        setTimerDuration(record, 0);
    } else {
        if (!checkPeriod(record, PeriodTest::Duration, startSeconds)) {
            setTimerDuration(record, repairedDuration(startSeconds));
        }
        shown.periodic = true;
    }

    // This repair does not set `modified`.
    record[TimerField::days] &= static_cast<std::uint8_t>(~TimerDays::unused);
    shown.days = record[TimerField::days];
    shown.recurrence = recurrenceOf(shown.days);

    shown.messages = timerMessages(record);
    // Entries above kMaxMsgNumber were skipped by timerMessages. Rewriting packs the valid ones to
    // the front: slots {3, 200, 0, 5} become {3, 5, 0, 0, ...}.
    const bool dropped = std::any_of(record.begin() + TimerField::msgList, record.end(),
                                     [](std::uint8_t entry) { return entry > kMaxMsgNumber; });
    if (dropped) {
        writeTimerMessages(record, shown.messages);
        shown.modified = true;
    }

    // The enabled bit survives only when it was set and the timer has a message or an output
    // event.
    shown.enabled = (flags & TimerFlags::enabled) != 0 &&
                    timerHasWork(shown.messages.size(), record[TimerField::outEvent]);
    flags = withEnabled(flags, shown.enabled);
    return shown;
}

std::vector<int> timerMessages(ConstTimerRecord record) {
    std::vector<int> events;
    for (int slot = 0; slot < kMaxTimerMessages; ++slot) {
        const std::uint8_t entry = record[TimerField::msgList + std::size_t(slot)];
        if (entry >= 1 && entry <= kMaxMsgNumber) {
            events.push_back(entry);
        }
    }
    return events;
}

// Events beyond kMaxTimerMessages are ignored. Each value is narrowed to one byte as it stands.
void writeTimerMessages(TimerRecord record, std::span<const int> events) {
    for (int slot = 0; slot < kMaxTimerMessages; ++slot) {
        const bool used = std::size_t(slot) < events.size();
        record[TimerField::msgList + std::size_t(slot)] =
            used ? static_cast<std::uint8_t>(events[std::size_t(slot)]) : 0;
    }
}

bool timerHasWork(std::size_t messageCount, std::uint8_t outEvent) {
    return messageCount > 0 || outEvent != OutEventValue::none;
}

// Button n sets bit n, so the first and fifth buttons down give 0x11.
std::uint8_t weekdaySet(const std::array<bool, kWeekdays>& down) {
    std::uint8_t days = 0;
    for (int n = 0; n < kWeekdays; ++n) {
        if (down[std::size_t(n)]) {
            days = static_cast<std::uint8_t>(days | (1u << n));
        }
    }
    return days;
}

std::uint8_t withPriority(std::uint8_t flags, int p) {
    // p is masked to the priority bits, so it cannot spill into the other fields.
    return static_cast<std::uint8_t>((flags & ~TimerFlags::priorityMask) |
                                     (p & TimerFlags::priorityMask));
}

std::uint8_t withOperation(std::uint8_t flags, int op) {
    return static_cast<std::uint8_t>(
        (flags & ~TimerFlags::operationMask) |
        ((op << TimerFlags::operationShift) & TimerFlags::operationMask));
}

std::uint8_t withEnabled(std::uint8_t flags, bool enabled) {
    return enabled ? static_cast<std::uint8_t>(flags | TimerFlags::enabled)
                   : static_cast<std::uint8_t>(flags & ~TimerFlags::enabled);
}

int periodLimit(int startSeconds) {
    // A start at 14:00:00 (50400) allows at most 86399 - 50400 = 35999 seconds.
    return startSeconds <= kNoon ? kMaxPeriod : kLastSecondOfDay - startSeconds;
}

std::optional<int> parsePeriodAnswer(const QString& answer, int limit) {
    // A negative limit is raised to 0, so only 0 (no period) can then be accepted. Values 1..9 are
    // refused: "5" fails, while "0" or an empty answer passes.
    const std::optional<int> value = parseCellAnswer(answer, 0, std::max(limit, 0));
    if (!value || (*value > 0 && *value < kMinPeriod)) {
        return std::nullopt;
    }
    return value;
}

CellAnswer askPeriod(const QString& shown, int limit) {
    const QString caption = QString::fromLatin1(kPeriodCaption);
    const QString prompt = QString::fromLatin1(kPeriodPrompt);
    for (;;) {
        const QString answer = kv::inputBox(caption, prompt, shown);
        if (const std::optional<int> value = parsePeriodAnswer(answer, limit)) {
            // `changed` compares texts, not values: answering "060" when "60" was shown counts as
            // a change.
            return {*value, answer != shown};
        }
    }
}

}  // namespace editor
