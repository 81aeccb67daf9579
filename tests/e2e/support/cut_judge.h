// A transfer cut by the link's recovery when the program then ended before it identified the
// unit again: an ending that waits for a transfer lets the program go once the transfer has
// ended, whole or cut. The recovery's purge marks where the link gave up its step, as the
// identification that follows a recovery marks it when the link goes on, and the step is judged
// by the same rules (recovery_judge.h).
#pragma once

#include <cstddef>
#include <vector>

#include "recovery_judge.h"
#include "sim_trace.h"

namespace kv::e2e {

// Why the link gave up the step before the program ended. `end`: a frame of `frames` (the whole
// trace) that the unit took after all that the program sent, such as a request of the test's
// own once the program has ended. The link is to blame, too, when its record shows no recovery
// after the last reply wait of a step other than the identification: then the program itself
// cut the transfer.
Judgement judgeCutByRecovery(const std::vector<TraceFrame>& frames, std::size_t end,
                             const LinkRecords& link, double originMs = 0);

}  // namespace kv::e2e
