// The judge of a recovery on small made-up runs: a master's status read that the link gave up
// before identifying the unit again, with the trace and the link's records changed one way per
// case.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "link/usb_frame.h"
#include "made_up_run.h"
#include "recovery_judge.h"
#include "recovery_watch.h"
#include "sim_process.h"

namespace {

using kv::e2e::Blame;
using kv::e2e::LinkRecords;
using kv::e2e::TraceFrame;
using kv::test::DeviceWrite;
using link_waits::Wait;
using link_waits::WaitKind;

using kv::e2e::made_up::at;
using kv::e2e::made_up::frame;
using kv::e2e::made_up::traceAt;

std::vector<std::uint8_t> request(int command, int index) {
    return {FRAME_START, std::uint8_t(command), std::uint8_t(index)};
}

// A run: status page 0 read once, then read again at 110 ms and given up, and the unit
// identified again at 215 ms. Each case changes it.
struct MadeUpRun {
    std::vector<TraceFrame> frames;
    LinkRecords link;
    std::size_t identify = 0;

    MadeUpRun() {
        // The read before, answered well.
        link.writes.push_back({request(CMD_READ_BLOCK, 0), at(0)});
        link.waits.push_back({WaitKind::Sleep, LinkState::ReadPageReply, 100, at(0.2)});
        frames.push_back(frame(true, CMD_READ_BLOCK, 0, 0.4));
        frames.push_back(frame(false, CMD_READ_BLOCK, 0, 0.9, 64));
        link.waits.push_back({WaitKind::Sleep, LinkState::ReadPage, 2, at(100.3)});
        // The read given up: written at 110, its reply wait ends at 210.
        link.writes.push_back({request(CMD_READ_BLOCK, 0), at(110)});
        link.waits.push_back({WaitKind::Sleep, LinkState::ReadPageReply, 100, at(110.2)});
        frames.push_back(frame(true, CMD_READ_BLOCK, 0, 110.5));
        frames.push_back(frame(false, CMD_READ_BLOCK, 0, 211, 64));  // 0.8 ms late
        // The identification.
        link.writes.push_back({request(CMD_IDENTIFY, 0), at(215)});
        link.waits.push_back({WaitKind::Sleep, LinkState::IdentifyReply, 500, at(215.2)});
        frames.push_back(frame(true, CMD_IDENTIFY, 0, 215.4));
        identify = 4;
    }
    void eraseFrame(std::size_t i) {
        frames.erase(frames.begin() + long(i));
        if (i < identify)
            --identify;
    }
};

struct Case {
    const char* name;
    std::function<void(MadeUpRun&)> change;
    Blame blame;
    const char* says;      // a part of what the judgement says
    bool follows = false;  // the consequence of the recovery before
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class JudgeIdentification : public testing::TestWithParam<Case> {};

TEST_P(JudgeIdentification, LaysTheRecoveryOnTheMachineOnlyWhenTheTraceShowsItLate) {
    MadeUpRun run;
    GetParam().change(run);
    const auto judged =
        kv::e2e::judgeIdentification(run.frames, run.identify, run.link, traceAt(0));
    EXPECT_EQ(judged.blame, GetParam().blame) << judged.why;
    EXPECT_NE(judged.why.find(GetParam().says), std::string::npos) << judged.why;
    EXPECT_EQ(judged.followsTheOneBefore, GetParam().follows);
}

const Case kCases[] = {
    {"ReplyAfterTheWait", [](MadeUpRun&) {}, Blame::Machine,
     "its reply came 0.8 ms after the end of the link's 100 ms wait"},
    {"RequestTakenAfterTheWait",
     [](MadeUpRun& r) {
         r.frames[2].atMs = traceAt(210.5);
         r.frames[3].atMs = traceAt(210.9);
     },
     Blame::Machine, "the unit took it 0.3 ms after the end"},
    {"RequestNotTakenAtAll", [](MadeUpRun& r) { r.eraseFrame(3), r.eraseFrame(2); }, Blame::Machine,
     "the unit had not taken it when the link's 100 ms wait"},
    // A purge while the request is on its way drops it: the link's doing, however late the unit
    // seems. The recovery's own purge after the wait drops nothing the wait was for.
    {"RequestNotTakenAfterAPurge",
     [](MadeUpRun& r) {
         r.link.purges.push_back(at(110.1));
         r.eraseFrame(3), r.eraseFrame(2);
     },
     Blame::Link, "it emptied its queues at 110.1 ms, before the end of its 100 ms wait"},
    {"RequestTakenLateAfterAPurge",
     [](MadeUpRun& r) {
         r.link.purges.push_back(at(209));
         r.frames[2].atMs = traceAt(210.5);
         r.frames[3].atMs = traceAt(210.9);
     },
     Blame::Link, "it emptied its queues at 209.0 ms"},
    {"RequestNotTakenPurgedByTheRecovery",
     [](MadeUpRun& r) {
         r.link.purges.push_back(at(211));
         r.eraseFrame(3), r.eraseFrame(2);
     },
     Blame::Machine, "the unit had not taken it when the link's 100 ms wait"},
    // The wait was asked for in full, but the step was given up before it had ended.
    {"IdentificationBeforeTheWaitEnded",
     [](MadeUpRun& r) {
         r.eraseFrame(3), r.eraseFrame(2);
         r.link.writes[2].began = at(200);
         r.link.waits[3].from = at(200.2);
         r.frames[r.identify].atMs = traceAt(200.4);
     },
     Blame::Link, "the link wrote the identification at 200.0 ms, 10.2 ms before the end"},
    {"RequestNeverWritten",
     [](MadeUpRun& r) {
         r.link.writes.erase(r.link.writes.begin() + 1);
         r.eraseFrame(3);
         r.eraseFrame(2);
     },
     Blame::Link, "it never wrote the request whose reply it waited 100 ms for"},
    {"ReplyInTime", [](MadeUpRun& r) { r.frames[3].atMs = traceAt(150); }, Blame::Link,
     "its reply (a good reply) came 60.2 ms before the end"},
    {"RefusalInTime",
     [](MadeUpRun& r) {
         r.frames[3].command = REPLY_NAK;
         r.frames[3].payload.clear();
         r.frames[3].atMs = traceAt(111);
     },
     Blame::Link, "its reply (a refusal)"},
    // The yardstick is the wait the state requires: a reply after a cut wait is not late.
    {"WaitCutShort",
     [](MadeUpRun& r) {
         r.link.waits[2].ms = 50;
         r.frames[3].atMs = traceAt(170);
     },
     Blame::Link,
     "the link waited 50 ms in state 3 from 110.2 ms, where the reply is taken "
     "after 100 ms"},
    {"WaitTooLong", [](MadeUpRun& r) { r.link.waits[2].ms = 150; }, Blame::Link,
     "the link waited 150 ms in state 3"},
    // The read before was given up, its reply late; the recovery emptied the queues at 101.
    {"StaleReplyAfterThePurge",
     [](MadeUpRun& r) {
         r.link.purges.push_back(at(101));
         r.frames[1].atMs = traceAt(101.5);
         r.frames[3].atMs = traceAt(111);
     },
     Blame::Machine, "the reply to request 1:0 before it came 0.5 ms after the link had emptied",
     true},
    // ... but only when the read before was given up after its whole wait.
    {"StaleReplyOfAStepGivenUpEarly",
     [](MadeUpRun& r) {
         r.link.purges.push_back(at(99));
         r.frames[1].atMs = traceAt(99.5);
         r.frames[3].atMs = traceAt(111);
     },
     Blame::Link, "the link emptied its queues at 99.0 ms, 1.2 ms before the end of its 100 ms"},
    {"StaleReplyAfterAWaitCutShort",
     [](MadeUpRun& r) {
         r.link.waits[0].ms = 50;
         r.link.purges.push_back(at(101));
         r.frames[1].atMs = traceAt(101.5);
         r.frames[3].atMs = traceAt(111);
     },
     Blame::Link, "the link waited 50 ms for it in state 3, where that reply is taken after 100"},
    {"StaleReplyNeverWaitedFor",
     [](MadeUpRun& r) {
         r.link.waits.erase(r.link.waits.begin());
         r.link.purges.push_back(at(101));
         r.frames[1].atMs = traceAt(101.5);
         r.frames[3].atMs = traceAt(111);
     },
     Blame::Link, "read with the reply to request 1:0 before it: the link never waited"},
    {"StaleReplyPurged",
     [](MadeUpRun& r) {
         r.link.purges.push_back(at(102));
         r.frames[1].atMs = traceAt(101.5);
         r.frames[3].atMs = traceAt(111);
     },
     Blame::Link, "its reply (a good reply) came 99.2 ms before the end"},
    {"NoReply", [](MadeUpRun& r) { r.eraseFrame(3); }, Blame::Link, "the unit sent no reply to it"},
    {"WaitOfAnotherStep",
     [](MadeUpRun& r) {
         r.link.waits[2].step = LinkState::ReadConfigBlockReply, r.link.waits[2].ms = 60;
     },
     Blame::Link, "which its wait in state 7 is not for"},
    {"AWriteGivenUpWithoutAWait",
     [](MadeUpRun& r) {
         r.link.writes.insert(r.link.writes.begin() + 2, {request(CMD_WRITE_BLOCK, 0), at(212)});
     },
     Blame::Link, "the link wrote request 2:0 at 212.0 ms and gave it up without waiting"},
    {"IdentificationNeverWritten", [](MadeUpRun& r) { r.link.writes.pop_back(); }, Blame::Link,
     "that the link never wrote"},
    {"NoReplyWaitBefore",
     [](MadeUpRun& r) {
         r.link.waits.clear();
         r.link.writes.erase(r.link.writes.begin(), r.link.writes.end() - 1);
     },
     Blame::Link, "before it waited for any reply"},
};

INSTANTIATE_TEST_SUITE_P(Cases, JudgeIdentification, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The watch judges each identification once, and one the test planned not at all: a planned
// unplug explains the next identification only.
TEST(RecoveryWatch, JudgesEachIdentificationOnceAndSkipsThePlannedOnes) {
    kv::e2e::TempFolder folder("kv4720-judge");
    ASSERT_TRUE(folder.ok());
    const std::string trace = folder.file("trace");
    // The trace as r4720-sim writes it: "@ MS", then the frame's bytes.
    const auto add = [&](double ms, const char* line) {
        std::ofstream(trace, std::ios::app) << "@ " << std::fixed << traceAt(ms) << '\n'
                                            << line << '\n';
    };
    kv::test::LinkWaitRecord waits;
    kv::test::LinkDeviceRecord device;
    kv::e2e::RecoveryWatch watch(trace, waits, device);
    // The first identification.
    add(0.4, "<- C0 05 00");
    add(0.6, "-> C0 FD 00");
    EXPECT_TRUE(watch.judgeNew().empty());
    // An unplug planned, and the identification after it.
    watch.plan();
    add(900, "<- C0 05 00");
    EXPECT_TRUE(watch.judgeNew().empty());
    // Then one that nothing planned: judged once.
    add(1500, "<- C0 05 00");
    const auto judged = watch.judgeNew();
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0].blame, Blame::Link);
    EXPECT_TRUE(watch.judgeNew().empty());
    EXPECT_EQ(watch.identifications(), 3u);
}

}  // namespace
