// The message player: its loop reads only the 64-byte block, writes it and sends the
// summer-time table on request; flags of a master stay raised and unserved.
#include <gtest/gtest.h>

#include <set>

#include "data/dati.h"
#include "link/timer_usb.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "link_fixture.h"

using kv::emu::UnitKind;

TEST_F(LinkTest, PlayerLoopServesOnlyThePlayersRequests) {
    // Master flags raised before start must stay at 1, since the player loop never serves them.
    reqMasterWrite = 1;
    reqMasterClockWrite = 1;
    // A known table, so the large write's payload can be compared byte by byte; the cast wraps, so
    // i = 30 gives 181 + 90 = 271, stored as 15.
    for (std::size_t i = 0; i < LegalTable.size(); ++i) {
        LegalTable[i] = static_cast<std::uint8_t>(i * 3 + 0xB5);
    }
    std::array<std::uint8_t, 64> written{};
    start(UnitKind::Player);
    // Requests are raised inside refreshes, as the real panel raises them: the block write in the
    // second, under StatusImageMutex so `written` holds exactly what the worker then sends, and
    // the table in the fourth.
    host_.onPlayerRefresh = [&](int n) {
        if (n == 2) {
            std::lock_guard lock(StatusImageMutex);
            PlayerStatus.bytes[10] = 0xC0;
            written = PlayerStatus.bytes;
            reqPlayerWrite = 1;
        }
        if (n == 4) {
            reqLegalTableSend = 1;
        }
    };
    // Six refreshes with both flags cleared means both requests were served and the loop went back
    // to reading.
    ASSERT_TRUE(pumpUntil([&] {
        return host_.playerRefreshes >= 6 && reqPlayerWrite == 0 && reqLegalTableSend == 0;
    }));

    const std::vector<Request> log = requests();
    EXPECT_TRUE(isRequest(log.at(0), CMD_IDENTIFY, 0));
    std::multiset<int> commands;
    // Each request after the identify uses index 0, and each write's payload must match what was
    // raised.
    for (std::size_t i = 1; i < log.size(); ++i) {
        EXPECT_EQ(log[i].index, 0) << "request " << i;
        commands.insert(log[i].command);
        if (log[i].command == CMD_WRITE_BLOCK) {
            EXPECT_TRUE(std::equal(written.begin(), written.end(), log[i].payload.begin()));
        }
        if (log[i].command == CMD_WRITE_LARGE) {
            ASSERT_EQ(log[i].payload.size(), 256u);
            EXPECT_TRUE(
                std::equal(log[i].payload.begin(), log[i].payload.end(), LegalTable.begin()));
        }
    }
    EXPECT_EQ(commands.count(CMD_WRITE_BLOCK), 1u);
    EXPECT_EQ(commands.count(CMD_WRITE_LARGE), 1u);
    // Everything but the one block write and the one large write is a block read, so the reads
    // plus 2 make up the whole multiset.
    EXPECT_EQ(commands.count(CMD_READ_BLOCK) + 2, commands.size());
    EXPECT_EQ(host_.masterRefreshes, 0);
    EXPECT_EQ(reqMasterWrite, 1);
    EXPECT_EQ(reqMasterClockWrite, 1);

    // Identified: "VRAX4720 UL", the connected icon, then the player layout.
    const int op = host_.find([](const HostCall& c) { return c.text == "VRAX4720 UL"; });
    ASSERT_GE(op, 0);
    // The identify text is followed directly by the repaint showing the connected state, then by
    // the player layout.
    EXPECT_EQ(host_.calls[op + 1].connection, csConnected);
    EXPECT_EQ(host_.calls[op + 2].name, "setPlayerLayout");
    EXPECT_GE(host_.find([](const HostCall& c) { return c.text == "VRAX4720 DL"; }), 0);
    EXPECT_GE(host_.find([](const HostCall& c) { return c.text == "Legal DL"; }), 0);
}

TEST_F(LinkTest, UnplugWhilePlayerShownReturnsToMasterLayoutBeforeTheIconChanges) {
    start(UnitKind::Player);
    // Two refreshes ensure the player layout is already on before the unplug.
    ASSERT_TRUE(pumpUntil([&] { return host_.playerRefreshes >= 2; }));
    ASSERT_TRUE(host_.playerVisible);
    device_->unplug();
    ASSERT_TRUE(pumpUntilIcon(csNotConnected));
    const int layout = host_.findName("setMasterLayout");
    const int icon = host_.find([](const HostCall& c) {
        return c.name == "repaintStatusBar" && c.connection == csNotConnected;
    });
    ASSERT_GE(layout, 0);
    // The layout goes back to master before the status bar repaints as not connected.
    EXPECT_LT(layout, icon);
    EXPECT_FALSE(host_.playerVisible);

    // Plugged again, the unit is identified anew, which sets the player layout a second time.
    device_->plug();
    ASSERT_TRUE(pumpUntil([&] { return host_.count("setPlayerLayout") == 2; }));
    EXPECT_TRUE(host_.playerVisible);
}

// Upload or Download chosen while the unit is being identified: the window was disabled, and a
// player never serves these requests, so they are dropped and the window enabled.
class ConfigRequestDuringIdentifyTest : public LinkTest,
                                        public ::testing::WithParamInterface<std::atomic<int>*> {};

TEST_P(ConfigRequestDuringIdentifyTest, PlayerIdentifiedEnablesTheWindow) {
    start(UnitKind::Player);
    ASSERT_EQ(ConnectionState, csSearching);
    // The window disables itself before raising a configuration request; the worker must enable it
    // again after identifying a player.
    host_.enabled = false;
    *GetParam() = 1;
    ASSERT_TRUE(pumpUntil([&] { return host_.playerRefreshes >= 3; }));
    EXPECT_TRUE(host_.enabled);
    EXPECT_EQ(reqConfigUpload, 0);
    EXPECT_EQ(reqConfigDownload, 0);
    const int layout = host_.findName("setPlayerLayout");
    const int enable = host_.findName("enableForm");
    EXPECT_GT(enable, layout);
    // The window is enabled after the player layout and before the first panel refresh.
    EXPECT_LT(enable, host_.findName("refreshPlayerPanel"));
    // No large read or write at all: the request was dropped, not served.
    EXPECT_EQ(countSince(0, CMD_READ_LARGE) + countSince(0, CMD_WRITE_LARGE), 0u);
}

INSTANTIATE_TEST_SUITE_P(UploadAndDownload, ConfigRequestDuringIdentifyTest,
                         ::testing::Values(&reqConfigUpload, &reqConfigDownload),
                         [](const ::testing::TestParamInfo<std::atomic<int>*>& info) {
                             return std::string(info.param == &reqConfigUpload ? "Upload"
                                                                               : "Download");
                         });

// An upload kept across a failure leaves the window enabled; a player found next does not serve
// it, but a master identified later does.
TEST_F(LinkTest, UploadKeptWithTheWindowEnabledWaitsForAMaster) {
    reqConfigUpload = 1;
    start(UnitKind::Player);
    ASSERT_TRUE(pumpUntil([&] { return host_.playerRefreshes >= 3; }));
    // The upload is kept and, since the window was never disabled, no enableForm is recorded.
    EXPECT_EQ(reqConfigUpload, 1);
    EXPECT_TRUE(host_.enabled);
    EXPECT_EQ(host_.findName("enableForm"), -1);

    // The player goes; a master takes its place.
    device_->unplug();
    // Once the search timer runs, the player's device is destroyed and a master with a known
    // configuration is plugged in for the timer to find.
    ASSERT_TRUE(pumpUntil([&] { return ThreadUsb->TimerUsb->isActive(); }));
    device_.reset();
    unit_ = std::make_unique<kv::emu::Unit>(UnitKind::Master);
    unit_->setConfig(configPattern(1));
    device_ = std::make_unique<kv::emu::InProcessDevice>(*unit_);
    ASSERT_TRUE(pumpUntil([&] {
        return reqConfigUpload == 0 &&
               countSince(0, CMD_READ_LARGE) >= std::size_t(kConfigBlockCount);
    }));
    // The upload read the master's whole configuration and marked its origin as the master.
    EXPECT_EQ(ConfigImage.bytes, configPattern(1));
    EXPECT_EQ(ConfigOrigin, coMaster);
}
