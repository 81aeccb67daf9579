// The fixed waits of the link's machine, as the link asks for them: before each reply the wait
// of the request sent, after each reply the pause of the reply taken. Every wait of the master
// loop (status reads, a page write, an upload and a download) and of the player loop (block
// reads, a block write, the summer-time table) is seen; a wait made longer or shorter fails.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "data/dati.h"
#include "link/usb_state.h"
#include "link_fixture.h"
#include "support/link_wait_record.h"

using kv::emu::UnitKind;
using kv::test::Wait;
using kv::test::WaitKind;

namespace {

// The state that takes a reply: the wait before its reply is taken, and the pause after a good
// one (asked for in the state the machine goes on in).
struct StateWaits {
    int replyWaitMs;
    int afterReplyMs;
};
const std::map<LinkState, StateWaits> kWaits = {
    {LinkState::WritePageReply, {100, 100}},
    {LinkState::ReadPageReply, {100, 2}},
    {LinkState::WriteConfigBlockReply, {60, 5}},
    {LinkState::ReadConfigBlockReply, {60, 2}},
    // The pause only after a player's answer.
    {LinkState::IdentifyReply, {500, 100}},
    {LinkState::WritePlayerBlockReply, {500, 100}},
    {LinkState::ReadPlayerBlockReply, {100, 2}},
    {LinkState::SendLegalTableReply, {1000, 100}},
};

// Each wait against the table; gives the reply states seen and those followed by a pause.
void checkWaits(const std::vector<Wait>& waits, std::set<LinkState>& replies,
                std::set<LinkState>& pauses) {
    std::optional<LinkState> previous;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const Wait& w = waits[i];
        ASSERT_EQ(w.kind, WaitKind::Sleep) << "wait " << i;
        if (kv::test::isReplyWait(w)) {
            ASSERT_EQ(kWaits.count(w.step), 1u) << "wait " << i << " in state " << w.step;
            EXPECT_EQ(w.ms, kWaits.at(w.step).replyWaitMs)
                << "wait " << i << " for the reply in state " << w.step;
            replies.insert(w.step);
        } else {
            ASSERT_TRUE(previous && !isSendState(*previous))
                << "wait " << i << ": a pause after no reply";
            EXPECT_EQ(w.ms, kWaits.at(*previous).afterReplyMs)
                << "wait " << i << ": the pause after the reply of state " << *previous;
            pauses.insert(*previous);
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
    std::set<LinkState> replies;
    std::set<LinkState> pauses;
    checkWaits(record_.waits(), replies, pauses);
    EXPECT_EQ(replies, (std::set{LinkState::WritePageReply, LinkState::ReadPageReply,
                                 LinkState::WriteConfigBlockReply, LinkState::ReadConfigBlockReply,
                                 LinkState::IdentifyReply}));
    // A master's answer to the identification is followed by no pause.
    EXPECT_EQ(pauses,
              (std::set{LinkState::WritePageReply, LinkState::ReadPageReply,
                        LinkState::WriteConfigBlockReply, LinkState::ReadConfigBlockReply}));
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
    std::set<LinkState> replies;
    std::set<LinkState> pauses;
    checkWaits(record_.waits(), replies, pauses);
    const std::set playerReplies{LinkState::IdentifyReply, LinkState::WritePlayerBlockReply,
                                 LinkState::ReadPlayerBlockReply, LinkState::SendLegalTableReply};
    EXPECT_EQ(replies, playerReplies);
    EXPECT_EQ(pauses, playerReplies);
}
