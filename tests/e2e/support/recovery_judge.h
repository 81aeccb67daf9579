// Who made the link give up a step. A link that gives up a step identifies the unit again; the
// unit's trace and the link's own records (the waits it asked for, the bytes it wrote) say
// whether the machine was to blame or the link:
//  - the machine, when the link wrote the step's request, waited as long as the state requires
//    and wrote the identification only after that wait, without emptying its queues in between,
//    and the unit took that request or sent its reply only after that wait ended (or had not
//    taken the request when the link gave up); or when the reply came in time behind a reply of
//    the step before, which the link had given up after its whole wait and which reached the
//    link's queue after the recovery had emptied it (the machine made that one late, and it
//    spoils the next read);
//  - the link, in every other case: it waited less or more than its state requires, it gave
//    the step up before that wait had ended, it emptied its queues while the request was on its
//    way (a purge drops what the unit has not read), it never wrote the request it waited for,
//    it waited in a state that does not take that request's reply, or the reply came in time.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "link/usb_step.h"
#include "sim_trace.h"
#include "support/link_device_record.h"
#include "support/link_wait_record.h"

namespace kv::e2e {

// What the link told of itself while it ran.
struct LinkRecords {
    std::vector<link_waits::Wait> waits;
    std::vector<kv::test::DeviceWrite> writes;
    std::vector<std::chrono::steady_clock::time_point> purges;  // when each began
};

// The wait before the reply is taken that a reply state requires, in milliseconds: 100 for a
// status page, its write and the player block, 60 for a configuration block, 500 for the
// identification and the player block's write, 1000 for the summer-time table. None for a
// state that sends.
std::optional<int> requiredReplyWaitMs(LinkState state);

// True when `state` is the one that waits for and takes the reply to a request of `command`.
bool takesReplyOf(LinkState state, int command);

// The reply a request gets when nothing is wrong.
bool isGoodReply(const TraceFrame& request, const TraceFrame& reply);
// What a reply to `request` was, for the reader of a failure.
std::string replyKind(const TraceFrame& request, const TraceFrame& reply);

// The moment of a steady_clock time on the trace's clock (both are CLOCK_MONOTONIC).
double traceMs(std::chrono::steady_clock::time_point at);

// The frame the bytes of a write make, or none.
std::optional<TraceFrame> writtenFrame(const kv::test::DeviceWrite& write);

enum class Blame { Machine, Link };

struct Judgement {
    Blame blame;
    std::string why;  // what the trace and the records show, times from `originMs`
    // The machine's, as the consequence of the recovery before: a late reply of the step given
    // up then spoilt this step's read. One disturbance, not two.
    bool followsTheOneBefore = false;
};

// Judges the identification request at frame `identify` of `frames` (the whole trace, in
// order): why the link gave up the step before it.
Judgement judgeIdentification(const std::vector<TraceFrame>& frames, std::size_t identify,
                              const LinkRecords& link, double originMs = 0);

// The identification requests of `frames` from `from` on.
std::vector<std::size_t> identificationsIn(const std::vector<TraceFrame>& frames,
                                           std::size_t from = 0);

}  // namespace kv::e2e
