// Config menu transfers against r4720-sim: the whole window and its link in this process, the
// emulated master as a child with its request trace and control FIFO.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "accept_recoveries.h"
#include "config_commands_fixture.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "support/event_pump.h"
#include "support/link_device_record.h"
#include "support/link_wait_record.h"

// Recoveries laid on the machine by the trace that a transfer may meet before it counts as
// failed; a recovery the trace does not explain fails the test at once.
inline constexpr int kLateReplyRecoveries = 20;

inline std::string hexOf(const std::uint8_t* bytes, std::size_t size) {
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

inline std::uint8_t masterFlagsAsRead() {
    std::lock_guard lock(StatusImageMutex);
    return MasterStatus.bytes[MasterOffset::masterFlags];
}

class ConfigTransferE2ETest : public ConfigCommandsTest {
  protected:
    void SetUp() override {
        ConfigCommandsTest::SetUp();
        // The test plants bytes in the emulated unit through the control FIFO and reads what the
        // unit was sent from the trace.
        const std::string folder = folder_.path().toStdString();
        kv::e2e::SimOptions options(folder + "/tty");
        options.player(emulatesPlayer()).trace(folder + "/trace").control(folder + "/control");
        sim_ = std::make_unique<kv::e2e::SimProcess>(R4720_SIM_PROGRAM, options);
        ASSERT_TRUE(sim_->ready());
        qputenv("KV4720_DEVICE", QByteArray::fromStdString(sim_->link()));
        recoveries_ = std::make_unique<kv::e2e::RecoveryWatch>(sim_->trace(), waits_, device_);
    }

    void TearDown() override {
        // Every recovery of the test, in its transfers or between them.
        if (recoveries_)
            kv::e2e::acceptMachineRecoveries(*recoveries_);
        ConfigCommandsTest::TearDown();  // the window's end joins the link first
        sim_.reset();
    }

    // A message player in place of the master.
    virtual bool emulatesPlayer() const { return false; }

    // The user chooses a Config menu item: through the menus while the window is shown.
    void choose(QAction* item) {
        if (form_->isVisible())
            EXPECT_TRUE(chooseFromMenu({form_->Config1}, item)) << "the Config menu did not open";
        else
            item->trigger();
    }

    // Plants `image` in the emulated master, 1 KiB per control line.
    void plantConfig(const ImageBytes& image) {
        constexpr std::size_t kChunk = 1024;
        for (std::size_t at = 0; at < image.size(); at += kChunk)
            ASSERT_TRUE(sim_->control("set config " + std::to_string(at) + " " +
                                      hexOf(image.data() + at, kChunk)));
    }

    // Runs a transfer command from the menu and waits until the link has served it: the window
    // enabled again and the configuration text shown anew (the link's last call).
    //
    // r4720-sim is a process of its own: on a heavily loaded machine it may answer a block later
    // than the link waits for the reply. The link then fails the step and recovers, as it must:
    // an upload stays asked for and starts again by itself once the master is identified anew;
    // a download is dropped, and is asked for again here, as the user would. Each recovery is
    // judged by the trace as it comes: one that is not the machine's fails the test at once.
    void transfer(QAction* item, std::atomic<int>& request, const QString& text) {
        kv::ScriptedDialogs dialogs;  // the box of a download that did not end is answered
        choose(item);
        EXPECT_FALSE(form_->formEnabled());
        EXPECT_EQ(request.load(), 1);
        const auto served = [&] {
            return request == 0 && form_->formEnabled() && form_->statusPanelText(3) == text;
        };
        // Each identification after the first follows a recovery.
        std::size_t identifies = recoveries_->identifications();
        for (int recoveries = 0;;) {
            kv::test::pumpUntil(
                [&] { return served() || recoveries_->identifications() > identifies; });
            if (!kv::e2e::acceptMachineRecoveries(*recoveries_))
                return;
            if (served())
                break;
            const std::size_t now = recoveries_->identifications();
            recoveries += int(now - identifies);
            if (now == identifies || recoveries > kLateReplyRecoveries) {
                ADD_FAILURE() << "not served; recoveries: " << recoveries;
                break;
            }
            identifies = now;
            // A dropped download, once the recovery has enabled the window again.
            if (&request == &reqConfigDownload &&
                kv::test::pumpUntil([&] { return request == 0 && form_->formEnabled(); }))
                choose(item);
        }
        EXPECT_EQ(request.load(), 0);
        EXPECT_EQ(form_->statusPanelText(3), text);
        EXPECT_EQ(ConnectionState.load(), csConnected);
    }

    // Downloads the configuration from the menu until one is served whole, as a user would after
    // a dropped one. The window's texts do not tell a served download from a dropped one when the
    // configuration keeps its origin, so the unit's trace decides: after the last block sent, the
    // link either goes on reading status pages (served, once the last block went) or identifies
    // the unit anew (a recovery, which the trace must lay on the machine).
    void downloadUntilServed(QAction* item) {
        kv::ScriptedDialogs dialogs;  // the box of a download that did not end is answered
        for (int attempt = 0; attempt <= kLateReplyRecoveries; ++attempt) {
            const std::size_t from = kv::e2e::requestsIn(sim_->trace()).size();
            choose(item);
            ASSERT_TRUE(kv::test::pumpUntil(
                [&] { return reqConfigDownload == 0 && form_->formEnabled(); }));
            int outcome = 0;  // 1 served, -1 dropped
            ASSERT_TRUE(
                kv::test::pumpUntil([&] { return (outcome = downloadOutcome(from)) != 0; }));
            if (!kv::e2e::acceptMachineRecoveries(*recoveries_))
                return;
            if (outcome > 0)
                return;
            ASSERT_TRUE(kv::test::pumpUntil([&] {
                return ConnectionState == csConnected && form_->statusPanelText(2) == "Status UL";
            }));
        }
        ADD_FAILURE() << "no download served in " << kLateReplyRecoveries + 1 << " attempts";
    }

    // What followed the last configuration block sent since request `from` of the trace.
    int downloadOutcome(std::size_t from) const {
        const auto requests = kv::e2e::requestsIn(sim_->trace());
        std::size_t after = from;
        bool lastBlockSent = false;
        for (std::size_t i = from; i < requests.size(); ++i)
            if (commandOf(requests[i]) == CMD_WRITE_LARGE) {
                after = i + 1;
                lastBlockSent =
                    lastBlockSent || requests[i][kFrameIndexOffset] == kConfigBlockCount - 1;
            }
        for (std::size_t i = after; i < requests.size(); ++i) {
            if (commandOf(requests[i]) == CMD_READ_BLOCK && lastBlockSent)
                return 1;
            if (commandOf(requests[i]) == CMD_IDENTIFY)
                return -1;
        }
        return 0;
    }

    static int commandOf(const kv::e2e::TraceBytes& request) {
        return request.size() >= 2 && request[0] == FRAME_START ? request[kFrameCommandOffset] : -1;
    }

    // The last 256 bytes the unit was sent for each configuration block, from its trace.
    std::vector<std::vector<std::uint8_t>> blocksWritten() const {
        std::vector<std::vector<std::uint8_t>> blocks(kConfigBlockCount);
        for (const auto& request : kv::e2e::requestsIn(sim_->trace())) {
            if (request.size() <= kReplyPayloadOffset || request[0] != FRAME_START ||
                request[kFrameCommandOffset] != CMD_WRITE_LARGE)
                continue;
            const std::uint8_t index = request[kFrameIndexOffset];  // 0..127: never stuffed
            if (index >= kConfigBlockCount)
                continue;
            std::vector<std::uint8_t> payload(kConfigBlockSize + 1);
            const std::size_t n =
                unstuffUsbPayload(std::span(request).subspan(kReplyPayloadOffset), payload);
            payload.resize(std::min(n, payload.size()));
            blocks[index] = payload;
        }
        return blocks;
    }

    // The link's own records, from before it starts (startWithData) to after it has ended.
    kv::test::LinkWaitRecord waits_;
    kv::test::LinkDeviceRecord device_;
    std::unique_ptr<kv::e2e::SimProcess> sim_;
    // The recoveries, judged; a test that unplugs the unit plans the identification that follows.
    std::unique_ptr<kv::e2e::RecoveryWatch> recoveries_;
};
