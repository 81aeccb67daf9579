// The judge of a download cut by a recovery after which the program ended, on a small made-up
// run: block 5 written at 100 ms and given up when its 60 ms reply wait ended, the queues
// purged at 170 ms, the program gone, and the test's own request taken at 400 ms.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "cut_judge.h"
#include "link/usb_frame.h"
#include "made_up_run.h"

namespace {

using kv::e2e::Blame;
using kv::e2e::LinkRecords;
using kv::e2e::TraceFrame;
using link_waits::WaitKind;

using kv::e2e::made_up::at;
using kv::e2e::made_up::frame;
using kv::e2e::made_up::traceAt;

struct CutRun {
    std::vector<TraceFrame> frames;
    LinkRecords link;
    std::size_t end = 0;

    CutRun() {
        // Block 4, answered well.
        link.writes.push_back({{FRAME_START, CMD_WRITE_LARGE, 4}, at(0)});
        link.waits.push_back({WaitKind::Sleep, LinkState::WriteConfigBlockReply, 60, at(0.2)});
        frames.push_back(frame(true, CMD_WRITE_LARGE, 4, 0.4));
        frames.push_back(frame(false, CMD_WRITE_LARGE, 4, 1.0));
        link.waits.push_back({WaitKind::Sleep, LinkState::WriteConfigBlock, 5, at(60.3)});
        // Block 5, given up: its reply wait ends at 160.2.
        link.writes.push_back({{FRAME_START, CMD_WRITE_LARGE, 5}, at(100)});
        link.waits.push_back({WaitKind::Sleep, LinkState::WriteConfigBlockReply, 60, at(100.2)});
        frames.push_back(frame(true, CMD_WRITE_LARGE, 5, 100.4));
        frames.push_back(frame(false, CMD_WRITE_LARGE, 5, 161));  // 0.8 ms late
        link.purges.push_back(at(170));
        // The test's own request, once the program has ended.
        frames.push_back(frame(true, CMD_READ_BLOCK, 5, 400));
        end = 4;
    }
};

struct Case {
    const char* name;
    std::function<void(CutRun&)> change;
    Blame blame;
    const char* says;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class JudgeCutByRecovery : public testing::TestWithParam<Case> {};

TEST_P(JudgeCutByRecovery, JudgesTheStepGivenUpBeforeTheRecoveryAsAnIdentificationIsJudged) {
    CutRun run;
    GetParam().change(run);
    const auto judged = kv::e2e::judgeCutByRecovery(run.frames, run.end, run.link, traceAt(0));
    EXPECT_EQ(judged.blame, GetParam().blame) << judged.why;
    EXPECT_NE(judged.why.find(GetParam().says), std::string::npos) << judged.why;
}

const Case kCases[] = {
    {"ReplyAfterTheWait", [](CutRun&) {}, Blame::Machine,
     "the step of request 4:5 written at 100.0 ms: its reply came 0.8 ms after the end"},
    {"ReplyInTime", [](CutRun& r) { r.frames[3].atMs = traceAt(101); }, Blame::Link,
     "came 59.2 ms before the end"},
    {"RequestNotTaken",
     [](CutRun& r) { r.frames.erase(r.frames.begin() + 2, r.frames.begin() + 4), r.end = 2; },
     Blame::Machine, "the unit had not taken it"},
    // The program cut the transfer itself: no recovery after the last reply wait.
    {"NoRecovery", [](CutRun& r) { r.link.purges.clear(); }, Blame::Link,
     "without a recovery after the link's last reply wait"},
    {"PurgeBeforeTheLastWait", [](CutRun& r) { r.link.purges = {at(50)}; }, Blame::Link,
     "without a recovery"},
    // A request written after the step's wait and before the recovery was given up unwaited.
    {"AWriteBeforeTheRecovery",
     [](CutRun& r) {
         r.link.writes.push_back({{FRAME_START, CMD_WRITE_LARGE, 6}, at(165)});
     },
     Blame::Link, "the link wrote request 4:6 at 165.0 ms and gave it up without waiting"},
    // What the link did after the recovery (a worker that went on) does not count.
    {"WritesAfterTheRecovery",
     [](CutRun& r) {
         r.link.writes.push_back({{FRAME_START, CMD_IDENTIFY, 0}, at(171)});
         r.link.waits.push_back({WaitKind::Sleep, LinkState::IdentifyReply, 500, at(171.2)});
     },
     Blame::Machine, "its reply came 0.8 ms after the end"},
};

INSTANTIATE_TEST_SUITE_P(Cases, JudgeCutByRecovery, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
