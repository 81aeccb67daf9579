// Follows a running link through the unit's trace: every identification after those the test
// planned is judged once (recovery_judge.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "recovery_judge.h"
#include "sim_trace.h"
#include "support/link_device_record.h"
#include "support/link_wait_record.h"

namespace kv::e2e {

class RecoveryWatch {
  public:
    // The records must be installed before the link starts; the first identification is
    // planned.
    RecoveryWatch(std::string tracePath, const kv::test::LinkWaitRecord& waits,
                  const kv::test::LinkDeviceRecord& device);

    // The first identification from the trace's present end on is one the test explains (it
    // unplugs the unit, or places a fault that fails a step).
    void plan();
    // Identification requests the unit has taken so far.
    std::size_t identifications();
    // Judges every identification not yet judged and not planned; the new judgements, in order.
    std::vector<Judgement> judgeNew();
    // The trace as it stands now.
    const std::vector<TraceFrame>& frames() { return trace_.update(); }
    // The link's records as they stand.
    LinkRecords records() const { return {waits_.waits(), device_.writes(), device_.purges()}; }

  private:
    TraceFollower trace_;
    const kv::test::LinkWaitRecord& waits_;
    const kv::test::LinkDeviceRecord& device_;
    std::vector<std::size_t> plannedFrom_{0};  // trace positions; each explains the next one
    std::size_t judgedUpTo_ = 0;               // frames whose identifications are done with
    std::size_t countedUpTo_ = 0;              // frames whose identifications are counted
    std::size_t identifications_ = 0;
};

}  // namespace kv::e2e
