// What a test does with the recoveries its link went through: one the trace lays on the
// machine is accepted, printed and noted for the run's summary; any other fails the test.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "recovery_watch.h"
#include "rerun_log.h"

namespace kv::e2e {

// False when a recovery since the last call was the link's fault (the test has failed then).
inline bool acceptMachineRecoveries(RecoveryWatch& watch) {
    bool ok = true;
    for (const Judgement& judged : watch.judgeNew()) {
        if (judged.blame == Blame::Link) {
            ADD_FAILURE() << "a recovery that the trace does not lay on the machine: "
                          << judged.why;
            ok = false;
            continue;
        }
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string name =
            test ? std::string(test->test_suite_name()) + "." + test->name() : "(no test)";
        std::cout << "a step failed, the link recovered, and the trace lays it on the machine: "
                  << judged.why << std::endl;
        noteRecoveryAccepted(name, judged.why, judged.followsTheOneBefore);
    }
    return ok;
}

}  // namespace kv::e2e
