// What the end-to-end tests forgave the machine in one run of a build tree: every fault row run
// again and every recovery a test accepted because the trace showed the machine late. One line
// each in a file of the tree; the run's last end-to-end test sums them up and fails the run when
// there are more than a few (tests/e2e/support/rerun_summary.cmake). A note that cannot be
// written fails the test that made it: the summary would read too few.
#pragma once

#include <string>

namespace kv::e2e {

// A fault row of the matrix is run again after attempt `attempt`.
void noteRowRunAgain(const std::string& row, int attempt, const std::string& why);
// A test went on after a recovery that the trace lays on the machine; `following`: one that
// followed from the recovery before it (the same disturbance).
void noteRecoveryAccepted(const std::string& test, const std::string& why, bool following);

// A line of `kind` ("rerun", "accepted", "following") about `what` appended to the log at
// `logPath`; the two above write the tree's own log through it.
void noteIn(const std::string& logPath, const std::string& kind, const std::string& what,
            const std::string& why);

}  // namespace kv::e2e
