#include "cut_judge.h"

#include <cstdio>
#include <optional>
#include <string>

#include "link/usb_frame.h"

namespace kv::e2e {

Judgement judgeCutByRecovery(const std::vector<TraceFrame>& frames, std::size_t end,
                             const LinkRecords& link, double originMs) {
    // The transfer's last step, by its reply wait; a worker that went on after the recovery
    // may have waited for an identification since.
    std::optional<std::chrono::steady_clock::time_point> lastReplyWait;
    for (const link_waits::Wait& wait : link.waits)
        if (kv::test::isReplyWait(wait) && wait.step != LinkState::IdentifyReply)
            lastReplyWait = wait.from;
    if (link.purges.empty() || !lastReplyWait || link.purges.back() < *lastReplyWait) {
        char why[200];
        std::snprintf(why, sizeof why,
                      "the program ended the transfer without a recovery after the link's last "
                      "reply wait%s",
                      lastReplyWait ? "" : " (it waited for no reply)");
        return {Blame::Link, why};
    }
    // The records up to the recovery, and the identification the link goes on with after one:
    // written as the recovery ends, taken by the unit where the program's requests end.
    const auto purged = link.purges.back();
    LinkRecords upToRecovery;
    for (const link_waits::Wait& wait : link.waits)
        if (wait.from <= purged)
            upToRecovery.waits.push_back(wait);
    for (const kv::test::DeviceWrite& write : link.writes)
        if (write.began <= purged)
            upToRecovery.writes.push_back(write);
    upToRecovery.purges = link.purges;
    upToRecovery.writes.push_back({{FRAME_START, CMD_IDENTIFY, 0}, purged});

    std::vector<TraceFrame> sent(frames.begin(),
                                 frames.begin() + std::ptrdiff_t(std::min(end, frames.size())));
    TraceFrame identify;
    identify.request = true;
    identify.command = CMD_IDENTIFY;
    identify.index = 0;
    identify.atMs = end < frames.size() ? frames[end].atMs : traceMs(purged);
    sent.push_back(identify);
    return judgeIdentification(sent, sent.size() - 1, upToRecovery, originMs);
}

}  // namespace kv::e2e
