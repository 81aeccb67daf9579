// The link worker over the libftdi backend, the road a real unit takes: the backend is built over
// a stand-in for libftdi1 (tests/libftdi_seam) with the emulator behind it. Opening by vendor and
// product, the status loop and a transfer with replies that come in USB reads of any size,
// refusals, and a chip that goes in the middle of a reply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/dati.h"
#include "emulator.h"
#include "fake_libftdi.h"
#include "link/thread_usb.h"
#include "link/timer_usb.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "link_fixture.h"

using kv::emu::Fault;
using kv::emu::Unit;
using kv::emu::UnitKind;

namespace {

// The fixture of the worker's tests with the chip reached through libftdi in place of FT_Open's
// test hook.
class LibftdiLinkTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        unsetenv("KV4720_DEVICE");  // FT_Open's road to libftdi
    }
    void TearDown() override {
        LinkTest::TearDown();
        // The worker has closed the chip: every context the backend made is freed.
        EXPECT_EQ(kv::fakeftdi::calls().contexts, 0);
        kv::fakeftdi::detach();
    }

    // A master whose status pages are full of frame and escape bytes, so that every reply is
    // stuffed, behind a chip of `productId`.
    void plugIn(int productId = 0x6001) {
        unit_ = std::make_unique<Unit>(UnitKind::Master);
        auto status = unit_->masterStatus();
        for (std::size_t i = 0; i < status.size(); ++i)
            status[i] = i % 3 == 0 ? FRAME_START : (i % 3 == 1 ? FRAME_ESCAPE : std::uint8_t(i));
        unit_->setMasterStatus(status);
        kv::fakeftdi::attach(*unit_, productId);
        host_.requestCount = [this] { return unit_->requests().size(); };
    }
    // The worker, constructed as the main window does.
    void construct() { ThreadUsb = new TThreadUsb(true, host_); }

    // Runs a transfer raised in a refresh with the window disabled, as the menu commands do,
    // until its end shows the configuration's origin.
    bool transfer(std::atomic<int>& flag) {
        bool raised = false;
        bool ended = false;
        host_.onMasterRefresh = [&](int) {
            if (!raised) {
                host_.enabled = false;
                flag = 1;
                raised = true;
            }
        };
        host_.onCall = [&](const HostCall& c) { ended = ended || c.name == "showConfigOrigin"; };
        const bool done = pumpUntil([&] { return ended; });
        host_.onMasterRefresh = [](int) {};
        host_.onCall = [](const HostCall&) {};
        return done && flag == 0 && host_.enabled;
    }
};

// The backend opens the first chip of vendor 0x0403 among the usual products, resets it, flushes
// both queues and sets the link's time-outs and a latency of 1 ms.
class LibftdiOpenTest : public LibftdiLinkTest, public ::testing::WithParamInterface<int> {};

TEST_P(LibftdiOpenTest, TheChipIsOpenedAndTheMasterIdentified) {
    plugIn(GetParam());
    construct();
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 1; }));
    EXPECT_EQ(ConnectionState, csConnected);
    const kv::fakeftdi::Calls calls = kv::fakeftdi::calls();
    EXPECT_EQ(calls.opens, 1);
    EXPECT_EQ(calls.resets, 1);
    EXPECT_GE(calls.rxFlushes, 1);
    EXPECT_GE(calls.txFlushes, 1);
    EXPECT_EQ(calls.latencyMs, 1);
    EXPECT_EQ(calls.readTimeoutMs, 300);
    EXPECT_EQ(calls.writeTimeoutMs, 300);
    EXPECT_EQ(calls.contexts, 1);
}

INSTANTIATE_TEST_SUITE_P(Products, LibftdiOpenTest,
                         ::testing::Values(0x6001, 0x6010, 0x6011, 0x6014, 0x6015));

TEST_F(LibftdiLinkTest, AChipOfAnotherProductIsNotOpened) {
    plugIn(0x6002);
    construct();
    EXPECT_EQ(ConnectionState, csNotConnected);
    EXPECT_TRUE(ThreadUsb->TimerUsb->isActive());
    EXPECT_EQ(kv::fakeftdi::calls().opens, 0);
    EXPECT_EQ(kv::fakeftdi::calls().contexts, 0);
}

TEST_F(LibftdiLinkTest, AFailedResetClosesTheChipAndTheTimerOpensItAgain) {
    plugIn();
    kv::fakeftdi::failNextReset();
    construct();
    EXPECT_EQ(ConnectionState, csNotConnected);
    EXPECT_EQ(kv::fakeftdi::calls().closes, 1);
    EXPECT_EQ(kv::fakeftdi::calls().contexts, 0);
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 1; }));
    EXPECT_EQ(kv::fakeftdi::calls().opens, 2);
}

// Replies come in USB reads of at most `chunk` bytes (0: as asked): the backend's queue count
// still holds the whole reply, so the status loop reads every page whole and in its order.
class LibftdiChunkTest : public LibftdiLinkTest, public ::testing::WithParamInterface<int> {};

TEST_P(LibftdiChunkTest, StatusPagesArriveWholeInTheirRotation) {
    plugIn();
    kv::fakeftdi::setReadChunk(std::size_t(GetParam()));
    construct();
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 10; }));
    std::vector<int> pages;
    for (const auto& r : unit_->requests())
        if (r.command == CMD_READ_BLOCK)
            pages.push_back(r.index);
    pages.resize(10);
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(ConnectionState, csConnected);
    EXPECT_EQ(countSince(0, CMD_IDENTIFY), 1u);  // no step failed
    std::lock_guard lock(StatusImageMutex);
    EXPECT_EQ(MasterStatus.bytes, unit_->masterStatus());
}

INSTANTIATE_TEST_SUITE_P(ReadSizes, LibftdiChunkTest, ::testing::Values(1, 2, 7, 62, 64, 65, 0));

TEST_F(LibftdiLinkTest, ConfigurationMakesTheRoundTripInPacketSizedReads) {
    plugIn();
    kv::fakeftdi::setReadChunk(62);  // the payload of one full-speed USB packet
    construct();
    const auto sent = configPattern(1);
    ConfigImage.bytes = sent;
    ASSERT_TRUE(transfer(reqConfigDownload));
    EXPECT_EQ(unit_->config(), sent);

    const auto held = configPattern(2);
    unit_->setConfig(held);
    ASSERT_TRUE(transfer(reqConfigUpload));
    EXPECT_EQ(ConfigImage.bytes, held);
    EXPECT_EQ(countSince(0, CMD_IDENTIFY), 1u);
}

// A refused status read is sent again; the third refusal in a row fails the step, and with the
// chip still there the link identifies the unit again.
struct RefusalCase {
    const char* name;
    int refusals;
    std::size_t identifies;
};

class LibftdiRefusalTest : public LibftdiLinkTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LibftdiRefusalTest, RefusedReadsAreSentAgainUntilTheThird) {
    plugIn();
    construct();
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 1; }));
    const std::size_t from = unit_->requests().size();
    unit_->injectFault(Fault::Refuse, GetParam().refusals);
    const int refreshes = host_.masterRefreshes;
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= refreshes + 2; }));
    const auto all = unit_->requests();
    // The refused request and its repeats: the same page each time.
    for (std::size_t i = from; i < from + std::size_t(std::min(GetParam().refusals, 2)); ++i) {
        EXPECT_EQ(all.at(i).command, CMD_READ_BLOCK);
        EXPECT_EQ(all.at(i + 1).command, CMD_READ_BLOCK);
        EXPECT_EQ(all.at(i + 1).index, all.at(i).index);
    }
    EXPECT_EQ(countSince(0, CMD_IDENTIFY), GetParam().identifies);
    EXPECT_EQ(kv::fakeftdi::calls().closes, 0);  // the chip stayed open
}

INSTANTIATE_TEST_SUITE_P(Refusals, LibftdiRefusalTest,
                         ::testing::Values(RefusalCase{"Two", 2, 1}, RefusalCase{"Three", 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chip goes in the middle of a reply: the next USB read fails, the recovery's flush fails
// too, so the chip is closed and the detection timer looks for it; once it is back it is opened
// again and the unit identified. An upload cut so starts again from block 0 and ends.
TEST_F(LibftdiLinkTest, AChipGoneInTheMiddleOfAStatusReplyIsFoundAgain) {
    plugIn();
    kv::fakeftdi::setReadChunk(16);
    construct();
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 2; }));
    kv::fakeftdi::unplugAfterReading(30);  // within the next page's reply
    ASSERT_TRUE(pumpUntil(
        [&] { return ConnectionState == csNotConnected && ThreadUsb->TimerUsb->isActive(); }));
    EXPECT_EQ(kv::fakeftdi::calls().closes, 1);
    EXPECT_EQ(kv::fakeftdi::calls().contexts, 0);
    const int refreshes = host_.masterRefreshes;
    kv::fakeftdi::plug();
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= refreshes + 2; }));
    EXPECT_EQ(ConnectionState, csConnected);
    EXPECT_EQ(kv::fakeftdi::calls().opens, 2);
    EXPECT_EQ(countSince(0, CMD_IDENTIFY), 2u);
}

TEST_F(LibftdiLinkTest, AnUploadCutByTheChipGoingStartsAgainOnceItIsBack) {
    plugIn();
    kv::fakeftdi::setReadChunk(64);
    construct();
    const auto held = configPattern(3);
    unit_->setConfig(held);
    bool unplugged = false;
    host_.onCall = [&](const HostCall& c) {
        if (c.name == "showOperation" && c.text == "Config UL" && !unplugged) {
            kv::fakeftdi::unplugAfterReading(1000);  // within the fourth block's reply or so
            unplugged = true;
        }
        if (c.name == "repaintStatusBar" && c.connection == csNotConnected)
            kv::fakeftdi::plug();
    };
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 1; }));
    host_.enabled = false;
    reqConfigUpload = 1;
    ASSERT_TRUE(pumpUntil([&] { return reqConfigUpload == 0 && host_.enabled; }));
    host_.onCall = [](const HostCall&) {};
    EXPECT_TRUE(unplugged);
    EXPECT_EQ(kv::fakeftdi::calls().opens, 2);
    EXPECT_EQ(ConfigImage.bytes, held);
    EXPECT_EQ(ConfigOrigin, coMaster);
}

}  // namespace
