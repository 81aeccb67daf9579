// The link worker over the real tty backend (KV4720_DEVICE) against r4720-sim: identification,
// the status loop, a configuration round trip, unplugging and plugging in again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "accept_recoveries.h"
#include "data/dati.h"
#include "fake_host.h"
#include "link/thread_usb.h"
#include "link/timer_usb.h"
#include "link/usb_state.h"
#include "sim_process.h"
#include "support/event_pump.h"
#include "support/link_device_record.h"
#include "support/link_wait_record.h"

using kv::test::pumpUntil;

using kv::e2e::SimProcess;

namespace {

// Recoveries laid on the machine by the trace that a transfer may meet before it counts as
// failed; a recovery the trace does not explain fails the test at once.
constexpr int kLateReplyRecoveries = 20;

class LinkPtyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetDataState();
        resetLinkState();
    }
    void TearDown() override {
        // Every recovery of the test, in its transfers or between them.
        if (recoveries_)
            kv::e2e::acceptMachineRecoveries(*recoveries_);
        EXPECT_TRUE(shutdownLink());
        resetDataState();
        resetLinkState();
    }

    bool startSim(bool player) {
        if (!folder_.ok()) {
            return false;
        }
        sim_ = std::make_unique<SimProcess>(
            R4720_SIM_PROGRAM,
            kv::e2e::SimOptions(folder_.file("tty")).player(player).trace(folder_.file("trace")));
        if (!sim_->ready()) {
            return false;
        }
        recoveries_ = std::make_unique<kv::e2e::RecoveryWatch>(sim_->trace(), waits_, device_);
        setenv("KV4720_DEVICE", sim_->link().c_str(), 1);
        ThreadUsb = new TThreadUsb(true, host_);
        return true;
    }

    kv::e2e::TempFolder folder_{"kv4720-link"};
    FakeHost host_;
    // The link's own records, from before it starts to after it has ended.
    kv::test::LinkWaitRecord waits_;
    kv::test::LinkDeviceRecord device_;
    std::unique_ptr<SimProcess> sim_;
    // The recoveries, judged; a test that unplugs the unit plans the identification that follows.
    std::unique_ptr<kv::e2e::RecoveryWatch> recoveries_;
};

TEST_F(LinkPtyTest, MasterIsFollowedAcrossUnplugAndPlug) {
    ASSERT_TRUE(startSim(false));
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 10; }));
    EXPECT_EQ(ConnectionState, csConnected);

    recoveries_->plan();  // the master is found again once it is back
    ASSERT_TRUE(sim_->unplug());
    ASSERT_TRUE(pumpUntil(
        [&] { return ConnectionState == csNotConnected && ThreadUsb->TimerUsb->isActive(); }));
    const int refreshes = host_.masterRefreshes;
    ASSERT_TRUE(sim_->plug());
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= refreshes + 10; }));
    EXPECT_EQ(ConnectionState, csConnected);
}

TEST_F(LinkPtyTest, ConfigurationMakesTheRoundTrip) {
    for (std::size_t i = 0; i < ConfigImage.bytes.size(); ++i) {
        ConfigImage.bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 256);  // escapes included
    }
    const auto sent = ConfigImage.bytes;
    ASSERT_TRUE(startSim(false));
    // Each transfer is raised in a refresh, as the menu commands do, with the window disabled;
    // it has ended when the link shows the configuration's origin anew.
    //
    // r4720-sim is a process of its own: on a heavily loaded machine it may answer a block later
    // than the link waits for the reply. The link then fails the step and recovers, as it must:
    // a failed upload stays asked for and starts again by itself, a failed download is dropped
    // (the recovery finds its request cleared) and is asked for again here, as the user would.
    // Each recovery is judged by the trace as it comes: one that is not the machine's fails the
    // test at once.
    const auto transfer = [&](std::atomic<int>& flag) {
        bool raise = true;
        bool ended = false;
        bool dropped = false;
        host_.onMasterRefresh = [&](int) {
            if (raise) {
                host_.enabled = false;
                flag = 1;
                raise = false;
            }
        };
        host_.onCall = [&](const HostCall& c) {
            ended = ended || c.name == "showConfigOrigin";
            if (c.name == "repaintStatusBar" && c.connection == csSearching) {
                dropped = flag == 0;
            }
        };
        bool served = false;
        const std::size_t first = recoveries_->identifications();
        for (std::size_t seen = first; seen <= first + kLateReplyRecoveries;) {
            // Each wait ends with the transfer or with the next identification.
            if (!pumpUntil([&] { return ended || recoveries_->identifications() > seen; })) {
                break;
            }
            if (!kv::e2e::acceptMachineRecoveries(*recoveries_)) {
                break;
            }
            if (ended) {
                served = flag == 0 && host_.enabled.load();
                break;
            }
            seen = recoveries_->identifications();
            raise = raise || dropped;  // again, at the next refresh
        }
        host_.onMasterRefresh = [](int) {};
        host_.onCall = [](const HostCall&) {};
        return served;
    };
    ASSERT_TRUE(transfer(reqConfigDownload));
    ConfigImage.bytes.fill(0);
    ASSERT_TRUE(transfer(reqConfigUpload));
    EXPECT_EQ(ConfigImage.bytes, sent);
    EXPECT_EQ(ConfigOrigin, coMaster);
}

TEST_F(LinkPtyTest, PlayerGetsThePlayerLayout) {
    ASSERT_TRUE(startSim(true));
    ASSERT_TRUE(pumpUntil([&] { return host_.playerRefreshes >= 5; }));
    EXPECT_TRUE(host_.playerVisible);
    EXPECT_EQ(host_.masterRefreshes, 0);
}

}  // namespace
