// The fixed waits of the link's machine, as the link asks for them: before each reply the wait
// of the request sent, after each reply the pause of the reply taken. Every wait of the master
// loop (status reads, a page write, an upload and a download) and of the player loop (block
// reads, a block write, the summer-time table) is seen; a wait made longer or shorter fails.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/dati.h"
#include "link/usb_state.h"
#include "link_fixture.h"
#include "support/link_wait_record.h"

using kv::emu::UnitKind;
using kv::test::Wait;
using kv::test::WaitKind;

namespace {

// The state that takes a reply (odd): the wait before its reply is taken, and the pause after
// a good one (asked for in the state the machine goes on in).
struct StateWaits {
    int replyWaitMs;
    int afterReplyMs;
};
const std::map<int, StateWaits> kWaits = {
    {1, {100, 100}},    // page write
    {3, {100, 2}},      // status read
    {5, {60, 5}},       // configuration block written
    {7, {60, 2}},       // configuration block read
    {9, {500, 100}},    // identification; the pause only after a player's answer
    {11, {500, 100}},   // player block written
    {13, {100, 2}},     // player block read
    {15, {1000, 100}},  // summer-time table sent
};

// Each wait against the table; gives the reply states seen and those followed by a pause.
void checkWaits(const std::vector<Wait>& waits, std::set<int>& replies, std::set<int>& pauses) {
    int previous = -1;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const Wait& w = waits[i];
        ASSERT_EQ(w.kind, WaitKind::Sleep) << "wait " << i;
        if (w.step % 2 == 1) {
            ASSERT_EQ(kWaits.count(w.step), 1u) << "wait " << i << " in state " << w.step;
            EXPECT_EQ(w.ms, kWaits.at(w.step).replyWaitMs)
                << "wait " << i << " for the reply in state " << w.step;
            replies.insert(w.step);
        } else {
            ASSERT_EQ(previous % 2, 1) << "wait " << i << ": a pause after no reply";
            EXPECT_EQ(w.ms, kWaits.at(previous).afterReplyMs)
                << "wait " << i << ": the pause after the reply of state " << previous;
            pauses.insert(previous);
        }
        previous = w.step;
    }
}

// The record outlives the worker, which the fixture's TearDown ends.
class LinkWaitsTest : public LinkTest {
  protected:
    kv::test::LinkWaitRecord record_;
};

}  // namespace

TEST_F(LinkWaitsTest, EveryWaitOfTheMasterLoopIsItsFixedOne) {
    start(UnitKind::Master);
    host_.onMasterRefresh = [&](int n) {
        if (n == 3)
            reqMasterWrite = 1;
        if (n == 10) {
            host_.enabled = false;
            reqConfigUpload = 1;
        }
        if (n == 15) {
            host_.enabled = false;
            reqConfigDownload = 1;
        }
    };
    ASSERT_TRUE(pumpUntil([&] {
        return host_.masterRefreshes >= 18 && reqConfigUpload == 0 && reqConfigDownload == 0;
    }));
    host_.onMasterRefresh = [](int) {};
    std::set<int> replies;
    std::set<int> pauses;
    checkWaits(record_.waits(), replies, pauses);
    EXPECT_EQ(replies, (std::set<int>{1, 3, 5, 7, 9}));
    // A master's answer to the identification is followed by no pause.
    EXPECT_EQ(pauses, (std::set<int>{1, 3, 5, 7}));
}

TEST_F(LinkWaitsTest, EveryWaitOfThePlayerLoopIsItsFixedOne) {
    start(UnitKind::Player);
    host_.onPlayerRefresh = [&](int n) {
        if (n == 2)
            reqPlayerWrite = 1;
        if (n == 4)
            reqLegalTableSend = 1;
    };
    ASSERT_TRUE(pumpUntil([&] {
        return host_.playerRefreshes >= 7 && reqPlayerWrite == 0 && reqLegalTableSend == 0;
    }));
    host_.onPlayerRefresh = [](int) {};
    std::set<int> replies;
    std::set<int> pauses;
    checkWaits(record_.waits(), replies, pauses);
    EXPECT_EQ(replies, (std::set<int>{9, 11, 13, 15}));
    EXPECT_EQ(pauses, (std::set<int>{9, 11, 13, 15}));
}
