// The timer page's rules apart from the widgets: when a period and a duration are valid for a
// start time, what showing a timer repairs in its record and what it then shows, the message
// list, the weekday set, the flags byte and the period dialog.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/config_image.h"
#include "editor/value_cells.h"

namespace editor {

using TimerRecord = std::span<std::uint8_t, kTimerRecordSize>;
using ConstTimerRecord = std::span<const std::uint8_t, kTimerRecordSize>;

inline constexpr int kMinPeriod = 10;     // seconds; the shortest duration too
inline constexpr int kMaxPeriod = 43200;  // 12 hours
inline constexpr int kNoon = 43200;       // 12:00:00 as a time of day
inline constexpr std::uint32_t kRepairedDuration = 60;
inline constexpr int kMaxTimerMessages = TimerField::msgListCount;
inline constexpr int kWeekdays = 7;

// Both rules hold against the start's time of day S (0..86399):
// - period: 10 <= period <= 43200 and, for a start after 12:00:00, period <= 86399 - S;
// - duration: 10 <= duration <= 86399 - S (the stop time is 23:59:59 at the latest).
enum class PeriodTest { Period, Duration };
bool checkPeriod(ConstTimerRecord record, PeriodTest test, int startSeconds);

// The duration a periodic timer gets when its own is not valid: 60 s, or the time left until
// 23:59:59 when that is shorter (a start after 23:59:00), so the stop stays on the same day.
std::uint32_t repairedDuration(int startSeconds);

enum class Recurrence { OneTime, Daily, Weekly };
Recurrence recurrenceOf(std::uint8_t days);

// What showing a timer puts on the page once the record is repaired.
struct TimerShown {
    int priority = 1;          // 1..7
    int outEvent = 0;          // 0..65
    bool risingEdge = false;   // the rising-edge button down
    bool fallingEdge = false;  // the falling-edge button down
    bool periodic = false;     // the periodic block on
    Recurrence recurrence = Recurrence::OneTime;
    std::uint8_t days = 0;      // the weekday set, bit 0 Monday .. bit 6 Sunday
    std::vector<int> messages;  // message events 1..127 in play order
    bool enabled = false;
    // A repair the user must see as a change: priority 0, an output event above 65, or a
    // message-list entry above 127. The others change the record silently.
    bool modified = false;
};

// Repairs the record, all but its start (which needs the PC clock and the pickers), as showing
// it does, with S the start's time of day:
// - priority 0 becomes 1; an output event above 65 becomes 0;
// - operation 3 (both edges) is kept as 1 (rising edge);
// - an invalid period clears period and duration; with a valid period an invalid duration is
//   repaired (repairedDuration);
// - bit 7 of the weekday set is cleared;
// - message-list entries above 127 are dropped and the valid ones move to the front (the slots
//   after them 0); empty slots between valid entries stay as they are when nothing is dropped;
// - the enabled bit is cleared on a timer with no message event and no output event.
TimerShown showTimerRecord(TimerRecord record, int startSeconds);

// The message events of the list in play order: entries 1..127, empty (0) and invalid slots
// skipped.
std::vector<int> timerMessages(ConstTimerRecord record);
// Writes `events` (at most 16, each 1..127) into the list's first slots and 0 into the rest.
void writeTimerMessages(TimerRecord record, std::span<const int> events);
// A timer has something to do with a message event in its list or an output event.
bool timerHasWork(std::size_t messageCount, std::uint8_t outEvent);

// The weekday set of the seven day buttons, Monday first: 0 when none is down (one time), 0x7F
// when all are (daily).
std::uint8_t weekdaySet(const std::array<bool, kWeekdays>& down);

// The flags byte with priority p (bits 0-2) or output operation op (bits 4-5) put in; the
// other bits are kept.
std::uint8_t withPriority(std::uint8_t flags, int p);
std::uint8_t withOperation(std::uint8_t flags, int op);
std::uint8_t withEnabled(std::uint8_t flags, bool enabled);

// The period dialog: for a start S the longest period it takes is 43200 up to 12:00:00 and
// 86399 - S after it. An answer is taken when it holds digits only and its value is 0 (an empty
// answer counts as 0) or 10 up to that limit.
int periodLimit(int startSeconds);
std::optional<int> parsePeriodAnswer(const QString& answer, int limit);
inline constexpr const char* kPeriodCaption = "Change interval time";
inline constexpr const char* kPeriodPrompt = "Seconds 10...43200";
// Asks with `shown` as default until an answer is taken (Cancel gives the default back, which is
// judged like any answer).
CellAnswer askPeriod(const QString& shown, int limit);

}  // namespace editor
