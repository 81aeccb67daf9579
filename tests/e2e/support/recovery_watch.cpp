/*
 * Follows the unit's trace for identification requests: plan() marks the trace's present length,
 * and judgeNew() lets the first identification at or after each mark pass while judging every
 * other one once against the link's records. identifications() keeps its own position, so counting
 * never shifts what judgeNew() still has to judge.
 */
#include "recovery_watch.h"

#include <algorithm>
#include <utility>

namespace kv::e2e {

RecoveryWatch::RecoveryWatch(std::string tracePath, const kv::test::LinkWaitRecord& waits,
                             const kv::test::LinkDeviceRecord& device)
    : trace_(std::move(tracePath)), waits_(waits), device_(device) {}

void RecoveryWatch::plan() {
    plannedFrom_.push_back(trace_.update().size());
}

std::size_t RecoveryWatch::identifications() {
    const std::vector<TraceFrame>& frames = trace_.update();
    identifications_ += identificationsIn(frames, countedUpTo_).size();
    countedUpTo_ = frames.size();
    return identifications_;
}

std::vector<Judgement> RecoveryWatch::judgeNew() {
    const std::vector<TraceFrame>& frames = trace_.update();
    std::vector<Judgement> found;
    const std::vector<std::size_t> identifies = identificationsIn(frames, judgedUpTo_);
    if (identifies.empty())
        return found;
    // Read after the trace: every record the link made before these identifications is in.
    const LinkRecords link = records();
    for (const std::size_t i : identifies) {
        // The earliest mark at or before this frame explains it; the initial mark 0 explains the
        // first identification of all.
        const auto plan = std::find_if(plannedFrom_.begin(), plannedFrom_.end(),
                                       [&](std::size_t from) { return from <= i; });
        if (plan != plannedFrom_.end())
            plannedFrom_.erase(plan);
        else
            found.push_back(judgeIdentification(frames, i, link, frames.front().atMs));
    }
    // Later calls start past it, so none is judged twice.
    judgedUpTo_ = identifies.back() + 1;
    return found;
}

}  // namespace kv::e2e
