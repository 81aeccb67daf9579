#include "recovery_judge.h"

#include <cstdio>

#include "link/usb_frame.h"

namespace kv::e2e {

namespace {

using kv::test::DeviceWrite;
using link_waits::Wait;

// A trace time is printed to the microsecond: a request taken right after its write began may
// read as a little earlier.
constexpr double kTracePrecisionMs = 0.001;

bool sameFrame(const TraceFrame& a, const TraceFrame& b) {
    return a.command == b.command && a.index == b.index && a.payload == b.payload;
}

std::string format(const char* pattern, auto... values) {
    char text[400];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

std::string requestName(const TraceFrame& f) {
    return format("request %d:%d", f.command, f.index);
}

int stateNumber(LinkState state) {
    return static_cast<int>(state);
}

// Why the step of `request`, written at `written`, was given up before its whole wait had
// ended, when the link emptied its queues at `purged`; empty when it was given up after it.
std::string givenUpEarly(const LinkRecords& link, const TraceFrame& request,
                         std::chrono::steady_clock::time_point written,
                         std::chrono::steady_clock::time_point purged, double originMs) {
    std::optional<Wait> wait;  // the last reply wait between the write and the purge
    for (const Wait& w : link.waits)
        if (kv::test::isReplyWait(w) && w.from > written && w.from < purged)
            wait = w;
    if (!wait)
        return "the link never waited for that reply";
    if (!takesReplyOf(wait->step, request.command))
        return format("the link waited for it in state %d, which does not take that reply",
                      stateNumber(wait->step));
    const std::optional<int> required = requiredReplyWaitMs(wait->step);
    if (!required || wait->ms != *required)
        return format(
            "the link waited %d ms for it in state %d, where that reply is taken "
            "after %d ms",
            wait->ms, stateNumber(wait->step), required.value_or(0));
    const double end = traceMs(wait->from) + *required;
    if (traceMs(purged) < end)
        return format(
            "the link emptied its queues at %.1f ms, %.1f ms before the end of its "
            "%d ms wait for that reply",
            traceMs(purged) - originMs, end - traceMs(purged), *required);
    return {};
}

}  // namespace

std::optional<int> requiredReplyWaitMs(LinkState state) {
    switch (state) {
        case LinkState::WritePageReply:
        case LinkState::ReadPageReply:
        case LinkState::ReadPlayerBlockReply:
            return 100;
        case LinkState::WriteConfigBlockReply:
        case LinkState::ReadConfigBlockReply:
            return 60;
        case LinkState::IdentifyReply:
        case LinkState::WritePlayerBlockReply:
            return 500;
        case LinkState::SendLegalTableReply:
            return 1000;
        default:
            return std::nullopt;
    }
}

bool takesReplyOf(LinkState state, int command) {
    switch (command) {
        case CMD_READ_BLOCK:
            return state == LinkState::ReadPageReply || state == LinkState::ReadPlayerBlockReply;
        case CMD_WRITE_BLOCK:
            return state == LinkState::WritePageReply || state == LinkState::WritePlayerBlockReply;
        case CMD_READ_LARGE:
            return state == LinkState::ReadConfigBlockReply;
        case CMD_WRITE_LARGE:
            return state == LinkState::WriteConfigBlockReply ||
                   state == LinkState::SendLegalTableReply;
        case CMD_IDENTIFY:
            return state == LinkState::IdentifyReply;
        default:
            return false;
    }
}

bool isGoodReply(const TraceFrame& request, const TraceFrame& reply) {
    if (reply.request || reply.index != request.index)
        return false;
    if (request.command == CMD_IDENTIFY)
        return reply.command == REPLY_MASTER || reply.command == REPLY_PLAYER;
    const std::size_t payload = request.command == CMD_READ_BLOCK   ? 64
                                : request.command == CMD_READ_LARGE ? 256
                                                                    : 0;
    return reply.command == request.command && reply.payload.size() == payload;
}

std::string replyKind(const TraceFrame& request, const TraceFrame& reply) {
    if (isGoodReply(request, reply))
        return "a good reply";
    if (reply.command == REPLY_NAK)
        return "a refusal";
    return "command " + std::to_string(reply.command) + " with " +
           std::to_string(reply.payload.size()) + " bytes";
}

double traceMs(std::chrono::steady_clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at.time_since_epoch()).count();
}

std::optional<TraceFrame> writtenFrame(const DeviceWrite& write) {
    return frameOf(write.bytes, true, traceMs(write.began));
}

std::vector<std::size_t> identificationsIn(const std::vector<TraceFrame>& frames,
                                           std::size_t from) {
    std::vector<std::size_t> found;
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i].request && frames[i].command == CMD_IDENTIFY)
            found.push_back(i);
    return found;
}

Judgement judgeIdentification(const std::vector<TraceFrame>& frames, std::size_t identify,
                              const LinkRecords& link, double originMs) {
    const auto byLink = [](std::string why) { return Judgement{Blame::Link, std::move(why)}; };
    const auto byMachine = [](std::string why) {
        return Judgement{Blame::Machine, std::move(why)};
    };
    const double identifiedAt = frames[identify].atMs;

    // The link's write of that identification: the last one begun before the unit took it.
    std::optional<std::size_t> identifyWrite;
    for (std::size_t i = 0; i < link.writes.size(); ++i) {
        const auto frame = writtenFrame(link.writes[i]);
        if (frame && frame->command == CMD_IDENTIFY &&
            frame->atMs <= identifiedAt + kTracePrecisionMs)
            identifyWrite = i;
    }
    if (!identifyWrite)
        return byLink(format("the unit took an identification at %.1f ms that the link never wrote",
                             identifiedAt - originMs));
    const auto identifyBegan = link.writes[*identifyWrite].began;

    // The step given up: the last reply wait asked for before that write.
    std::optional<std::size_t> failed;
    for (std::size_t i = 0; i < link.waits.size(); ++i)
        if (kv::test::isReplyWait(link.waits[i]) && link.waits[i].from < identifyBegan)
            failed = i;
    if (!failed)
        return byLink("the link identified the unit again before it waited for any reply");
    const Wait& wait = link.waits[*failed];
    const double waitFrom = traceMs(wait.from);

    // A write between that wait and the identification is a step the link gave up without
    // waiting for its reply.
    if (const std::size_t i = *identifyWrite - 1;
        *identifyWrite > 0 && link.writes[i].began > wait.from) {
        const auto frame = writtenFrame(link.writes[i]);
        return byLink(
            format("the link wrote %s at %.1f ms and gave it up without waiting for its reply",
                   frame ? requestName(*frame).c_str() : "bytes that are no request",
                   traceMs(link.writes[i].began) - originMs));
    }

    const std::optional<int> required = requiredReplyWaitMs(wait.step);
    if (!required || wait.ms != *required)
        return byLink(
            format("the link waited %d ms in state %d from %.1f ms, where the reply is taken "
                   "after %d ms",
                   wait.ms, stateNumber(wait.step), waitFrom - originMs, required.value_or(0)));
    const double end = waitFrom + *required;
    // The link asked for the whole wait but gave the step up before it had ended: whatever the
    // unit did after that, the link did not wait for it.
    if (traceMs(identifyBegan) < end)
        return byLink(
            format("the link wrote the identification at %.1f ms, %.1f ms before the "
                   "end of its %d ms wait in state %d from %.1f ms",
                   traceMs(identifyBegan) - originMs, end - traceMs(identifyBegan), *required,
                   stateNumber(wait.step), waitFrom - originMs));

    // Its request: the last write begun since the reply wait before it.
    std::optional<std::chrono::steady_clock::time_point> since;
    for (std::size_t i = *failed; i-- > 0;)
        if (kv::test::isReplyWait(link.waits[i])) {
            since = link.waits[i].from;
            break;
        }
    std::optional<std::size_t> write;
    for (std::size_t i = 0; i < *identifyWrite; ++i)
        if (link.writes[i].began < wait.from && (!since || link.writes[i].began > *since))
            write = i;
    if (!write)
        return byLink(
            format("the link gave up its step in state %d: it never wrote the request whose "
                   "reply it waited %d ms for from %.1f ms",
                   stateNumber(wait.step), wait.ms, waitFrom - originMs));
    const std::optional<TraceFrame> sent = writtenFrame(link.writes[*write]);
    if (!sent)
        return byLink(
            format("the link wrote bytes that are no request at %.1f ms and waited for their "
                   "reply in state %d",
                   traceMs(link.writes[*write].began) - originMs, stateNumber(wait.step)));
    const std::string step =
        format("%s written at %.1f ms", requestName(*sent).c_str(), sent->atMs - originMs);
    if (!takesReplyOf(wait.step, sent->command))
        return byLink(
            format("the link gave up the step of %s, which its wait in state %d is not for",
                   step.c_str(), stateNumber(wait.step)));

    // A purge between the write and the end of its wait is the link's own doing: on a tty it
    // drops what the unit has not read yet, the request among it, so a unit that had not taken
    // the request by then tells nothing of the machine.
    for (const auto& p : link.purges)
        if (p > link.writes[*write].began && traceMs(p) < end)
            return byLink(
                format("the link gave up the step of %s: it emptied its queues at "
                       "%.1f ms, before the end of its %d ms wait for the reply",
                       step.c_str(), traceMs(p) - originMs, *required));

    // The unit's side: the first request like it taken since the write began.
    std::optional<std::size_t> taken;
    for (std::size_t i = 0; i < identify && !taken; ++i)
        if (frames[i].request && frames[i].atMs + kTracePrecisionMs >= sent->atMs &&
            sameFrame(frames[i], *sent))
            taken = i;
    if (!taken)
        return byMachine(
            format("the link gave up the step of %s: the unit had not taken it when the "
                   "link's %d ms wait from %.1f ms ended",
                   step.c_str(), *required, waitFrom - originMs));
    if (frames[*taken].atMs > end)
        return byMachine(
            format("the link gave up the step of %s: the unit took it %.1f ms after the end "
                   "of the link's %d ms wait for its reply",
                   step.c_str(), frames[*taken].atMs - end, *required));
    const bool replied = *taken + 1 < identify && !frames[*taken + 1].request;
    if (!replied)
        return byLink(
            format("the link gave up the step of %s: the unit sent no reply to it", step.c_str()));
    const TraceFrame& reply = frames[*taken + 1];
    const double late = reply.atMs - end;
    // The reply before it in the unit's trace, to the link's write before: when that step was
    // given up and its reply reached the link's queue after the recovery had emptied it, the
    // link read the two replies together.
    const std::optional<TraceFrame> sentBefore =
        *write > 0 ? writtenFrame(link.writes[*write - 1]) : std::nullopt;
    if (*taken >= 2 && sentBefore && frames[*taken - 2].request &&
        sameFrame(frames[*taken - 2], *sentBefore) && !frames[*taken - 1].request) {
        const TraceFrame& stale = frames[*taken - 1];
        const auto writtenBefore = link.writes[*write - 1].began;
        std::optional<std::chrono::steady_clock::time_point> purged;
        for (const auto& p : link.purges)
            if (p > writtenBefore && p < link.writes[*write].began)
                purged = p;
        if (purged && stale.atMs > traceMs(*purged)) {
            // The machine made that reply late only when the link had waited for it as long as
            // its state requires before it gave the step up and emptied its queues.
            if (const std::string early =
                    givenUpEarly(link, *sentBefore, writtenBefore, *purged, originMs);
                !early.empty())
                return byLink(
                    format("the link gave up the step of %s, read with the reply to "
                           "%s before it: %s",
                           step.c_str(), requestName(*sentBefore).c_str(), early.c_str()));
            return {Blame::Machine,
                    format("the link gave up the step of %s: the reply to request %d:%d "
                           "before it came %.1f ms after the link had emptied its "
                           "queue at %.1f ms, and was read with its reply",
                           step.c_str(), frames[*taken - 2].command, frames[*taken - 2].index,
                           stale.atMs - traceMs(*purged), traceMs(*purged) - originMs),
                    true};
        }
    }
    if (late > 0)
        return byMachine(
            format("the link gave up the step of %s: its reply came %.1f ms after the "
                   "end of the link's %d ms wait for it",
                   step.c_str(), late, *required));
    return byLink(
        format("the link gave up the step of %s: its "
               "reply (%s) came %.1f ms before the end of the link's %d ms wait for it",
               step.c_str(), replyKind(*sent, reply).c_str(), -late, *required));
}

}  // namespace kv::e2e
