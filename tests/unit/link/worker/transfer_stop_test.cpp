// The stop of new transfers that the program's end asks for: a configuration transfer or table
// send under way is let end, whole or cut by a failure, and only then is the main thread told,
// from its event loop; none starts after the stop, a request raised before it included.
#include <gtest/gtest.h>

#include <functional>

#include "data/dati.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "link_fixture.h"

using kv::emu::UnitKind;

namespace {

struct StopCase {
    const char* name;
    UnitKind kind;
    std::atomic<int>* request;
    const char* operation;  // shown as the transfer begins and after each of its steps
    int command;            // the requests that move it
    std::size_t whole;      // how many of them the whole transfer takes
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

const StopCase kTransfers[] = {
    {"Download", UnitKind::Master, &reqConfigDownload, "Config DL", CMD_WRITE_LARGE,
     std::size_t(kConfigBlockCount)},
    {"Upload", UnitKind::Master, &reqConfigUpload, "Config UL", CMD_READ_LARGE,
     std::size_t(kConfigBlockCount)},
    {"SummerTimeTable", UnitKind::Player, &reqLegalTableSend, "Legal DL", CMD_WRITE_LARGE, 1},
};

class TransferStopTest : public LinkTest, public ::testing::WithParamInterface<StopCase> {
  protected:
    // Raises the transfer in the second refresh, as the window does (blocked first for a
    // configuration transfer); `then` runs right after, in the same refresh.
    void requestInRefresh(std::function<void()> then = {}) {
        const StopCase& p = GetParam();
        auto raise = [this, &p, then](int n) {
            if (n != 2) {
                return;
            }
            if (p.kind == UnitKind::Master) {
                host_.enabled = false;
            }
            *p.request = 1;
            if (then) {
                then();
            }
        };
        if (p.kind == UnitKind::Master) {
            host_.onMasterRefresh = raise;
        } else {
            host_.onPlayerRefresh = raise;
        }
    }
    int refreshes() const { return host_.masterRefreshes + host_.playerRefreshes; }
    std::size_t moved() const { return countSince(0, GetParam().command); }

    // What the stop's `ended` saw.
    int told_ = 0;
    std::size_t movedWhenTold_ = 0;
    int refreshesWhenTold_ = 0;
};

TEST_P(TransferStopTest, TheTransferUnderWayEndsWholeAndNoneStartsAfter) {
    const StopCase& p = GetParam();
    start(p.kind);
    requestInRefresh();
    bool underWay = false;
    host_.onCall = [&](const HostCall& c) {
        if (c.text == p.operation && !underWay) {
            underWay = ThreadUsb->stopTransfers([&] {
                ++told_;
                movedWhenTold_ = moved();
                refreshesWhenTold_ = refreshes();
                *p.request = 1;  // asked for again
            });
        }
    };
    ASSERT_TRUE(pumpUntil([&] { return told_ > 0; }));
    EXPECT_TRUE(underWay);
    EXPECT_EQ(movedWhenTold_, p.whole);
    ASSERT_TRUE(pumpUntil([&] { return refreshes() >= refreshesWhenTold_ + 10; }));
    EXPECT_EQ(moved(), p.whole) << "a transfer started after the stop";
    EXPECT_EQ(told_, 1);
    EXPECT_EQ(*p.request, 1);
}

TEST_P(TransferStopTest, ARequestNotYetServedStaysSo) {
    const StopCase& p = GetParam();
    start(p.kind);
    bool underWay = true;
    requestInRefresh([&] { underWay = ThreadUsb->stopTransfers([&] { ++told_; }); });
    ASSERT_TRUE(pumpUntil([&] { return refreshes() >= 12; }));
    EXPECT_FALSE(underWay);
    EXPECT_EQ(moved(), 0u);
    EXPECT_EQ(*p.request, 1);
    EXPECT_EQ(told_, 0);
}

// The unit unplugged part-way: the recovery ends the transfer, and the wait with it. Plugged in
// again, an upload or table send kept asked for across the failure does not start anew.
TEST_P(TransferStopTest, ATransferCutByAnUnplugEndsTheWait) {
    const StopCase& p = GetParam();
    start(p.kind);
    requestInRefresh();
    bool underWay = false;
    bool unplugged = false;
    host_.onCall = [&](const HostCall& c) {
        if (c.text != p.operation) {
            return;
        }
        if (!underWay) {
            underWay = ThreadUsb->stopTransfers([&] {
                ++told_;
                movedWhenTold_ = moved();
            });
        }
        // A configuration transfer is cut after its first 16 blocks, the table before it goes.
        if (!unplugged && (p.whole == 1 || c.progress == 2)) {
            unplugged = true;
            device_->unplug();
        }
    };
    ASSERT_TRUE(pumpUntil([&] { return told_ > 0; }));
    EXPECT_TRUE(underWay);
    EXPECT_LT(movedWhenTold_, p.whole);
    ASSERT_TRUE(pumpUntilIcon(csNotConnected));

    const int before = refreshes();
    device_->plug();
    ASSERT_TRUE(pumpUntil([&] { return refreshes() >= before + 10; }));
    EXPECT_EQ(moved(), movedWhenTold_) << "a transfer started after the stop";
    EXPECT_EQ(told_, 1);
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferStopTest, ::testing::ValuesIn(kTransfers),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

// The program's end, which joins the worker, may run from `ended`: the worker is not waiting for
// the main thread then.
TEST_F(LinkTest, TheEndOfTheWaitMayJoinTheWorker) {
    start(UnitKind::Master);
    host_.onMasterRefresh = [&](int n) {
        if (n == 2) {
            host_.enabled = false;
            reqConfigDownload = 1;
        }
    };
    bool asked = false;
    bool joined = false;
    bool told = false;
    host_.onCall = [&](const HostCall& c) {
        if (c.text == "Config DL" && !asked) {
            asked = ThreadUsb->stopTransfers([&] {
                told = true;
                joined = shutdownLink(std::chrono::seconds(10));
            });
        }
    };
    ASSERT_TRUE(pumpUntil([&] { return told; }));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(joined);
    EXPECT_EQ(ThreadUsb, nullptr);
    EXPECT_EQ(countSince(0, CMD_WRITE_LARGE), std::size_t(kConfigBlockCount));
}

}  // namespace
