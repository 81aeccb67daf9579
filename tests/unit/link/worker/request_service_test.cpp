// The requests of a connected unit: a refused transfer step sends the same frame again and fails
// at the third refusal in a row; the recovery keeps the clock write, the upload and the
// player's requests, which are served once the unit is identified again; the player serves its
// block write before the summer-time table.
#include <gtest/gtest.h>

#include "data/dati.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "link_fixture.h"

using kv::emu::Fault;
using kv::emu::UnitKind;

namespace {

bool sameFrame(const Request& a, const Request& b) {
    return a.command == b.command && a.index == b.index && a.payload == b.payload;
}

// Position of the first request of `command` at or after `from`, or -1.
int findRequest(const std::vector<Request>& log, int command, std::size_t from = 0) {
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].command == command) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

struct RefusalCase {
    const char* name;
    UnitKind kind;
    std::atomic<int>* request;
    int command;     // of the request that is refused
    int index;       // of its first frame
    int refusals;    // in a row; the third fails the step
    bool keptAfter;  // a failed step: the request is served again after the new identification
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedRequestTest : public LinkTest, public ::testing::WithParamInterface<RefusalCase> {
  protected:
    // The request is raised in the second refresh, as the window raises it (a configuration
    // command disables the window first), and its first frames are refused.
    void raiseRefused(int n) {
        const RefusalCase& p = GetParam();
        if (n != 2 || mark_ != 0) {
            return;
        }
        if (p.request == &reqConfigUpload || p.request == &reqConfigDownload) {
            host_.enabled = false;
        }
        *p.request = 1;
        unit_->injectFault(Fault::Refuse, p.refusals);
        mark_ = unit_->requests().size();
    }
    std::size_t mark_ = 0;
};

TEST_P(RefusedRequestTest, RefusedFrameGoesAgainAndTheThirdRefusalFailsTheStep) {
    const RefusalCase& p = GetParam();
    for (std::size_t i = 0; i < LegalTable.size(); ++i) {
        LegalTable[i] = static_cast<std::uint8_t>(i * 5 + 0xC0);
    }
    ConfigImage.bytes = configPattern(6);
    start(p.kind);
    host_.onMasterRefresh = [this](int n) { raiseRefused(n); };
    host_.onPlayerRefresh = [this](int n) { raiseRefused(n); };

    const std::size_t attempts = std::min(p.refusals + 1, 3);
    if (p.refusals < 3) {
        // Accepted at the last attempt: the step goes on, no new identification.
        ASSERT_TRUE(
            pumpUntil([&] { return mark_ != 0 && requestsSince(mark_).size() > attempts; }));
        const std::vector<Request> after = requestsSince(mark_);
        EXPECT_TRUE(isRequest(after[0], p.command, p.index));
        for (std::size_t i = 1; i < attempts; ++i) {
            EXPECT_TRUE(sameFrame(after[i], after[0])) << "attempt " << i;
        }
        const bool transfer = p.command == CMD_READ_LARGE || p.command == CMD_WRITE_LARGE;
        const bool block = transfer && p.kind == UnitKind::Master;
        EXPECT_TRUE(block ? isRequest(after[attempts], p.command, p.index + 1)
                          : isRequest(after[attempts], CMD_READ_BLOCK, 0));
        EXPECT_EQ(countSince(mark_, CMD_IDENTIFY), 0u);
        EXPECT_EQ(ConnectionState, csConnected);
        return;
    }

    // Refused three times: the step fails and the unit is identified again. A kept request is
    // served within the first few reads after that.
    ASSERT_TRUE(pumpUntil([&] {
        if (mark_ == 0) {
            return false;
        }
        const std::vector<Request> after = requestsSince(mark_);
        const int identify = findRequest(after, CMD_IDENTIFY);
        if (identify < 0) {
            return after.size() > attempts + 3;  // the step went on: seen below
        }
        return findRequest(after, p.command, identify) >= 0 ||
               countSince(mark_ + identify, CMD_READ_BLOCK) >= 6;
    }));
    const std::vector<Request> after = requestsSince(mark_);
    for (std::size_t i = 1; i < attempts; ++i) {
        EXPECT_TRUE(sameFrame(after[i], after[0])) << "attempt " << i;
    }
    ASSERT_EQ(findRequest(after, CMD_IDENTIFY), static_cast<int>(attempts));
    EXPECT_TRUE(host_.enabled);
    const int again = findRequest(after, p.command, attempts);
    if (!p.keptAfter) {
        EXPECT_EQ(again, -1) << "a failed download is not resumed";
        EXPECT_EQ(*p.request, 0);
        return;
    }
    ASSERT_GT(again, static_cast<int>(attempts));
    EXPECT_TRUE(isRequest(after[again], p.command, p.index));
    if (p.request != &reqConfigUpload) {
        EXPECT_TRUE(sameFrame(after[again], after[0]));
        // Served this time: the acknowledgement clears the request.
        EXPECT_TRUE(pumpUntil([&] { return *p.request == 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequestTest,
    ::testing::Values(RefusalCase{"ClockWriteRefusedThrice", UnitKind::Master, &reqMasterClockWrite,
                                  CMD_WRITE_BLOCK, 1, 3, true},
                      RefusalCase{"DownloadBlockRefusedTwice", UnitKind::Master, &reqConfigDownload,
                                  CMD_WRITE_LARGE, 0, 2, false},
                      RefusalCase{"DownloadBlockRefusedThrice", UnitKind::Master,
                                  &reqConfigDownload, CMD_WRITE_LARGE, 0, 3, false},
                      RefusalCase{"UploadBlockRefusedTwice", UnitKind::Master, &reqConfigUpload,
                                  CMD_READ_LARGE, 0, 2, true},
                      RefusalCase{"UploadBlockRefusedThrice", UnitKind::Master, &reqConfigUpload,
                                  CMD_READ_LARGE, 0, 3, true},
                      RefusalCase{"PlayerWriteRefusedTwice", UnitKind::Player, &reqPlayerWrite,
                                  CMD_WRITE_BLOCK, 0, 2, true},
                      RefusalCase{"PlayerWriteRefusedThrice", UnitKind::Player, &reqPlayerWrite,
                                  CMD_WRITE_BLOCK, 0, 3, true},
                      RefusalCase{"TableRefusedTwice", UnitKind::Player, &reqLegalTableSend,
                                  CMD_WRITE_LARGE, 0, 2, true},
                      RefusalCase{"TableRefusedThrice", UnitKind::Player, &reqLegalTableSend,
                                  CMD_WRITE_LARGE, 0, 3, true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Both requests of the player raised in one round: the block write goes first, then a read,
// then the table.
TEST_F(LinkTest, PlayerWritesItsBlockBeforeTheTable) {
    std::size_t mark = 0;
    start(UnitKind::Player);
    host_.onPlayerRefresh = [&](int n) {
        if (n == 2) {
            reqPlayerWrite = 1;
            reqLegalTableSend = 1;
            mark = unit_->requests().size();
        }
    };
    ASSERT_TRUE(pumpUntil([&] {
        return mark != 0 && reqPlayerWrite == 0 && reqLegalTableSend == 0 &&
               requestsSince(mark).size() >= 4;
    }));
    const std::vector<Request> after = requestsSince(mark);
    EXPECT_TRUE(isRequest(after[0], CMD_WRITE_BLOCK, 0));
    EXPECT_TRUE(isRequest(after[1], CMD_READ_BLOCK, 0));
    EXPECT_TRUE(isRequest(after[2], CMD_WRITE_LARGE, 0));
    EXPECT_TRUE(isRequest(after[3], CMD_READ_BLOCK, 0));
}
