// Detection, identification and the master's status loop: page rotation, page writes,
// refusals and failures that lead through the recovery to a new identification.
#include <gtest/gtest.h>

#include "data/dati.h"
#include "link/timer_usb.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "link_fixture.h"

using kv::emu::Fault;
using kv::emu::UnitKind;

// With no unit plugged in, the worker keeps a timer polling for the device; once it appears, the
// tick stops the timer and shows the search before the first identify request goes out.
TEST_F(LinkTest, NoDeviceShowsNoneUntilTheDeviceAppears) {
    // Passing false starts the worker with the emulated unit absent, so the constructor can only
    // report that nothing is connected.
    start(UnitKind::Master, /*pluggedIn=*/false);
    // The constructor's main-thread calls run at once.
    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls[0].name, "repaintStatusBar");
    EXPECT_EQ(host_.calls[0].connection, csNotConnected);
    EXPECT_EQ(host_.calls[1].name, "showOperation");
    EXPECT_EQ(host_.calls[1].text, "None");
    // The poll timer runs at an interval of 500 while no device is found; after the plug it must
    // be stopped.
    EXPECT_TRUE(ThreadUsb->TimerUsb->isActive());
    EXPECT_EQ(ThreadUsb->TimerUsb->interval(), 500);

    device_->plug();
    // pumpUntil runs the event loop until the condition holds, failing the assertion if it never
    // does.
    ASSERT_TRUE(pumpUntil([] { return ConnectionState == csConnected; }));
    EXPECT_FALSE(ThreadUsb->TimerUsb->isActive());
    // The tick: searching icon, then "ID search", both before the identify request.
    const int searching = host_.find([](const HostCall& c) {
        return c.name == "repaintStatusBar" && c.connection == csSearching;
    });
    // An index of 2 or more places the searching icon after the constructor's two calls, so it
    // comes from the tick and not from the start.
    ASSERT_GE(searching, 2);
    EXPECT_EQ(host_.calls[searching + 1].name, "showOperation");
    EXPECT_EQ(host_.calls[searching + 1].text, "ID search");
    // A requestsBefore of 0 shows the label went up before any request reached the unit.
    EXPECT_EQ(host_.calls[searching + 1].requestsBefore, 0u);
    // at(0) turns an empty request log into a test failure instead of a read past the end.
    EXPECT_TRUE(isRequest(requests().at(0), CMD_IDENTIFY, 0));
}

// With the unit present from the start, the constructor itself shows the search and leaves the
// poll timer stopped, so identification needs no tick.
TEST_F(LinkTest, DevicePresentAtStartIsIdentifiedAsMaster) {
    start(UnitKind::Master);
    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls[0].connection, csSearching);
    EXPECT_EQ(host_.calls[1].text, "ID search");
    EXPECT_FALSE(ThreadUsb->TimerUsb->isActive());

    // The first master refresh follows a successful identification, so waiting for it waits for
    // the whole handshake.
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 1; }));
    // Identified: "Status UL" with progress 0, then the connected icon, then the first refresh
    // with FirstStatusAfterConnect raised.
    const int op = host_.find([](const HostCall& c) { return c.text == "Status UL"; });
    // find returns -1 when no call matches, so this guard keeps the following indexing in range.
    ASSERT_GE(op, 0);
    EXPECT_EQ(host_.calls[op].progress, 0);
    EXPECT_EQ(host_.calls[op + 1].name, "repaintStatusBar");
    EXPECT_EQ(host_.calls[op + 1].connection, csConnected);
    const int refresh = host_.findName("refreshMasterPanel");
    // The refresh must come after the connected icon, not merely exist.
    EXPECT_GT(refresh, op + 1);
    EXPECT_EQ(host_.calls[refresh].firstStatus, 1);
}

// Page 1 is read first and then once after every seven page-0 reads; over 17 reads the page-1
// reads fall on positions 0, 8 and 16.
TEST_F(LinkTest, FirstReadIsPageOneThenSevenPageZeroReadsPerPageOneRead) {
    start(UnitKind::Master);
    ASSERT_TRUE(pumpUntilRequests(0, CMD_READ_BLOCK, 17));
    const std::vector<Request> log = requests();
    ASSERT_TRUE(isRequest(log[0], CMD_IDENTIFY, 0));
    std::vector<int> pages;
    // Every request after the identify must be a page read here, since no write flag is raised;
    // the loop stops after 17 of them.
    for (std::size_t i = 1; i < log.size() && pages.size() < 17; ++i) {
        ASSERT_EQ(log[i].command, CMD_READ_BLOCK) << "request " << i;
        pages.push_back(log[i].index);
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));

    // The progress bar beats once per read: 0 after the identification, then +1 modulo 16.
    std::vector<int> beats;
    for (const HostCall& c : host_.calls) {
        if (c.name == "showOperation" && c.text == "Status UL") {
            beats.push_back(c.progress);
        }
    }
    // Seventeen beats are needed so the check reaches the wrap: beat 15 shows 15 and beat 16 shows
    // 0 again.
    ASSERT_GE(beats.size(), 17u);
    for (std::size_t i = 0; i < beats.size(); ++i) {
        EXPECT_EQ(beats[i], static_cast<int>(i % 16)) << "beat " << i;
    }
}

// Both write flags raised in one refresh give write page 0, read page 0, write page 1, read page
// 1, and then the rotation goes on with page 0.
TEST_F(LinkTest, LevelAndClockWritesRaisedTogetherAreBothSentPageZeroFirst) {
    // mark stays 0 until the third refresh, so the wait below cannot succeed early; by then the
    // log already holds the identify and reads, so the recorded count is nonzero.
    std::size_t mark = 0;
    // A snapshot of the whole 128-byte image as it stood when the flags were raised, compared
    // below against what each write carried.
    std::array<std::uint8_t, 128> written{};
    start(UnitKind::Master);
    host_.onMasterRefresh = [&](int n) {
        if (n != 3) {
            return;
        }
        // The image edit and both flags are set under StatusImageMutex, so the worker sees them
        // together.
        std::lock_guard lock(StatusImageMutex);
        MasterStatus.bytes[1] = 7;      // a level of page 0
        MasterStatus.bytes[64] = 0x42;  // a clock byte of page 1
        written = MasterStatus.bytes;
        reqMasterWrite = 1;
        reqMasterClockWrite = 1;
        mark = unit_->requests().size();
    };
    // Both flags back at 0 and three reads after the mark cover the two writes, their read-backs
    // and the next page-0 read.
    ASSERT_TRUE(pumpUntil([&] {
        return mark != 0 && reqMasterWrite == 0 && reqMasterClockWrite == 0 &&
               countSince(mark, CMD_READ_BLOCK) >= 3;
    }));
    const std::vector<Request> after = requestsSince(mark);
    ASSERT_GE(after.size(), 5u);
    EXPECT_TRUE(isRequest(after[0], CMD_WRITE_BLOCK, 0));
    // Page 0's write carries the first 64 bytes of the image; page 1's write carries the bytes
    // from offset 64.
    EXPECT_TRUE(std::equal(after[0].payload.begin(), after[0].payload.end(), written.begin()));
    EXPECT_EQ(after[0].payload.size(), 64u);
    EXPECT_TRUE(isRequest(after[1], CMD_READ_BLOCK, 0));  // the page just written is read back
    EXPECT_TRUE(isRequest(after[2], CMD_WRITE_BLOCK, 1));
    EXPECT_TRUE(std::equal(after[2].payload.begin(), after[2].payload.end(), written.begin() + 64));
    EXPECT_TRUE(isRequest(after[3], CMD_READ_BLOCK, 1));
    EXPECT_TRUE(isRequest(after[4], CMD_READ_BLOCK, 0));
    // The unit's own copy shows both changed bytes, so each write reached its page.
    EXPECT_EQ(unit_->masterStatus()[1], 7);
    EXPECT_EQ(unit_->masterStatus()[64], 0x42);
    // "Status DL" must appear somewhere among the host calls once the writes are sent.
    EXPECT_GE(host_.find([](const HostCall& c) { return c.text == "Status DL"; }), 0);
}

// Refusals are counted only in a row: a good reply in between resets the count, so four refusals
// spread over two refreshes never start the recovery.
TEST_F(LinkTest, RefusalsAreCountedInARow) {
    // Two refusals, a good reply, two refusals: never three in a row.
    std::size_t mark = 0;
    start(UnitKind::Master);
    host_.onMasterRefresh = [&](int n) {
        if (n == 3 || n == 4) {
            // Each injection makes the unit refuse its next two replies, and each refused frame is
            // sent again.
            unit_->injectFault(Fault::Refuse, 2);
        }
        if (n == 3) {
            mark = unit_->requests().size();
        }
    };
    // Eight reads since the mark cover both refused pairs and the good replies around them.
    ASSERT_TRUE(pumpUntil([&] { return mark != 0 && countSince(mark, CMD_READ_BLOCK) >= 8; }));
    // No identify after the mark means the recovery never ran.
    EXPECT_EQ(countSince(mark, CMD_IDENTIFY), 0u);
    EXPECT_EQ(ConnectionState, csConnected);
}

// Refused three times the identification fails like any step; a plain echo is read again and
// the master's code behind it is taken.
struct IdentifyCase {
    const char* name;
    Fault fault;
    int count;
    std::size_t identifies;  // identify requests up to the master's answer
    int searchingIcons;      // the constructor's, plus one per recovery
};

// gtest calls PrintTo to show a parameter in failure messages; printing only the name keeps them
// short.
void PrintTo(const IdentifyCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkIdentifyTest : public LinkTest, public ::testing::WithParamInterface<IdentifyCase> {};

TEST_P(LinkIdentifyTest, IdentifyRefusedThreeTimesFailsLikeAnyStep) {
    const IdentifyCase& p = GetParam();
    // The fault is injected from start's callback, before the worker's first identify, so it hits
    // the identification itself.
    start(UnitKind::Master, true, [&](kv::emu::Unit& unit) { unit.injectFault(p.fault, p.count); });
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 1; }));
    // TwoRefusals: two refused and one answered make 3 identifies with no recovery; ThreeRefusals:
    // the third refusal fails the step, a recovery adds a searching icon, and the fourth identify
    // is answered; PlainEcho: the echo is read again without a new identify.
    EXPECT_EQ(countSince(0, CMD_IDENTIFY), p.identifies);
    int searching = 0;
    for (const HostCall& c : host_.calls) {
        // The bool adds 1 for each searching icon.
        searching += c.name == "repaintStatusBar" && c.connection == csSearching;
    }
    EXPECT_EQ(searching, p.searchingIcons);
}

INSTANTIATE_TEST_SUITE_P(Refusals, LinkIdentifyTest,
                         ::testing::Values(IdentifyCase{"TwoRefusals", Fault::Refuse, 2, 3, 1},
                                           IdentifyCase{"ThreeRefusals", Fault::Refuse, 3, 4, 2},
                                           IdentifyCase{"PlainEcho", Fault::Echo, 1, 1, 1}),
                         [](const ::testing::TestParamInfo<IdentifyCase>& info) {
                             // The case names become the test names.
                             return std::string(info.param.name);
                         });

// A fault on a status read or a page write: refused twice the same frame goes again; any other
// failure, or a third refusal, leads through the recovery to a new identification.
struct FaultCase {
    const char* name;
    Fault fault;
    int count;
    bool onWrite;  // else on a status read
    // Whether the fault must end in a new identification, or only in repeated frames.
    bool recovers;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkFaultTest : public LinkTest, public ::testing::WithParamInterface<FaultCase> {};

// Injecting in the third refresh puts the fault on the next frame, which is the page write when
// one is raised there, else a status read.
TEST_P(LinkFaultTest, FailedStepLeadsToNewIdentification) {
    const FaultCase& p = GetParam();
    std::size_t mark = 0;
    start(UnitKind::Master);
    host_.onMasterRefresh = [&](int n) {
        if (n != 3) {
            return;
        }
        if (p.onWrite) {
            std::lock_guard lock(StatusImageMutex);
            // Byte 2 lies in page 0, so the write raised is a page-0 write.
            MasterStatus.bytes[2] = 9;
            reqMasterWrite = 1;
        }
        unit_->injectFault(p.fault, p.count);
        mark = unit_->requests().size();
    };
    const int command = p.onWrite ? CMD_WRITE_BLOCK : CMD_READ_BLOCK;
    if (!p.recovers) {
        ASSERT_TRUE(pumpUntil([&] { return mark != 0 && countSince(mark, CMD_READ_BLOCK) >= 3; }));
        const std::vector<Request> after = requestsSince(mark);
        // Without recovery, count refusals plus the accepted try give count + 1 identical frames;
        // for count 2 that is after[0] through after[2], all with the same command, page and
        // payload.
        for (int i = 0; i <= p.count; ++i) {
            EXPECT_EQ(after[i].command, command) << i;
            EXPECT_EQ(after[i].index, after[0].index) << i;
            EXPECT_EQ(after[i].payload, after[0].payload) << i;
        }
        EXPECT_EQ(countSince(mark, CMD_IDENTIFY), 0u);
        // The flag is cleared once the repeated write got through.
        EXPECT_EQ(reqMasterWrite, 0);
        EXPECT_EQ(ConnectionState, csConnected);
        return;
    }
    ASSERT_TRUE(pumpUntil([&] {
        // One identify and at least five refreshes show the recovery ended and the loop ran again.
        return mark != 0 && countSince(mark, CMD_IDENTIFY) == 1 && host_.masterRefreshes >= 5;
    }));
    const std::vector<Request> after = requestsSince(mark);
    // A refusal fails the step only on its third occurrence, so three frames go out; any other
    // fault fails it at the first frame.
    const int attempts = p.fault == Fault::Refuse ? p.count : 1;
    for (int i = 0; i < attempts; ++i) {
        EXPECT_EQ(after[i].command, command) << i;
    }
    EXPECT_TRUE(isRequest(after[attempts], CMD_IDENTIFY, 0));
    // After the new identification the rotation starts over with page 1, as on a first connection.
    EXPECT_TRUE(isRequest(after[attempts + 1], CMD_READ_BLOCK, 1));
    // A failed page-0 write is dropped, not sent again.
    EXPECT_EQ(reqMasterWrite, 0);
    // Counting from after the failed frames, no write follows, so the dropped write is never
    // retried.
    EXPECT_EQ(countSince(mark + attempts, CMD_WRITE_BLOCK), 0u);
    // The recovery: searching icon, then "ID search" with progress 0, before the identify.
    const int icon = host_.find(
        [&](const HostCall& c) {
            return c.name == "repaintStatusBar" && c.connection == csSearching;
        },
        1);
    ASSERT_GT(icon, 0);
    EXPECT_EQ(host_.calls[icon + 1].text, "ID search");
    EXPECT_EQ(host_.calls[icon + 1].progress, 0);
    // The label appears after the failed frames and before the identify, so requestsBefore equals
    // mark plus the failed attempts.
    EXPECT_EQ(host_.calls[icon + 1].requestsBefore, mark + attempts);
    EXPECT_EQ(host_.findName("enableForm"), -1);  // the window was never disabled
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LinkFaultTest,
    ::testing::Values(FaultCase{"TwoRefusalsOfARead", Fault::Refuse, 2, false, false},
                      FaultCase{"TwoRefusalsOfAWrite", Fault::Refuse, 2, true, false},
                      FaultCase{"ThirdRefusalOfARead", Fault::Refuse, 3, false, true},
                      FaultCase{"ThirdRefusalOfAWrite", Fault::Refuse, 3, true, true},
                      FaultCase{"WrongIndexOfARead", Fault::WrongIndex, 1, false, true},
                      FaultCase{"WrongIndexOfAWrite", Fault::WrongIndex, 1, true, true},
                      FaultCase{"SilenceAfterARead", Fault::Silence, 1, false, true},
                      FaultCase{"GarbageReply", Fault::Garbage, 1, false, true},
                      FaultCase{"ReplyCutShort", Fault::CutShort, 1, false, true},
                      FaultCase{"OversizedReply", Fault::Oversized, 1, false, true},
                      FaultCase{"WrongEcho", Fault::WrongEcho, 1, true, true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Unplugging a working master brings back the not-connected icon, "None" and the poll timer;
// plugging in again runs the same identify and page-1 read as a first connection.
TEST_F(LinkTest, UnpluggedMasterIsFoundAgainWhenPluggedBackIn) {
    start(UnitKind::Master);
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 2; }));
    device_->unplug();
    ASSERT_TRUE(pumpUntilIcon(csNotConnected));
    // Waiting for the timer as well makes sure the worker is polling again before the device is
    // plugged back.
    ASSERT_TRUE(pumpUntil([&] { return ThreadUsb->TimerUsb->isActive(); }));
    const int icon = host_.find([](const HostCall& c) {
        return c.name == "repaintStatusBar" && c.connection == csNotConnected;
    });
    // Index 0 is the constructor's searching icon here, so the not-connected icon must come later.
    ASSERT_GT(icon, 0);
    EXPECT_EQ(host_.calls[icon + 1].text, "None");
    EXPECT_EQ(host_.calls[icon + 1].progress, 0);
    // The refresh count is saved so the wait after plugging in counts only new refreshes.
    const int refreshes = host_.masterRefreshes;

    const std::size_t mark = requests().size();
    device_->plug();
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= refreshes + 2; }));
    EXPECT_FALSE(ThreadUsb->TimerUsb->isActive());
    const std::vector<Request> after = requestsSince(mark);
    // The first request after plugging back must be a fresh identify, then a page-1 read.
    EXPECT_TRUE(isRequest(after.at(0), CMD_IDENTIFY, 0));
    EXPECT_TRUE(isRequest(after.at(1), CMD_READ_BLOCK, 1));
}
