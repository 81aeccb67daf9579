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

#include "config_commands_fixture.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "support/event_pump.h"

// Recoveries from replies that came too late that a transfer may meet before it counts as failed.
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
        options.trace(folder + "/trace").control(folder + "/control");
        sim_ = std::make_unique<kv::e2e::SimProcess>(R4720_SIM_PROGRAM, options);
        ASSERT_TRUE(sim_->ready());
        qputenv("KV4720_DEVICE", QByteArray::fromStdString(sim_->link()));
    }

    void TearDown() override {
        ConfigCommandsTest::TearDown();  // the window's end joins the link first
        sim_.reset();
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
    // a download is dropped, and is asked for again here, as the user would.
    void transfer(QAction* item, std::atomic<int>& request, const QString& text) {
        kv::ScriptedDialogs dialogs;  // the box of a download that did not end is answered
        item->trigger();
        EXPECT_FALSE(form_->formEnabled());
        EXPECT_EQ(request.load(), 1);
        const auto served = [&] {
            return request == 0 && form_->formEnabled() && form_->statusPanelText(3) == text;
        };
        // Each identification after the first follows a recovery. The trace is read only once
        // the request has been cleared: at the end of the transfer, or by the recovery.
        std::size_t identifies = identifyRequests();
        for (int recoveries = 0;;) {
            kv::test::pumpUntil([&] {
                return served() ||
                       (request == 0 && form_->formEnabled() && identifyRequests() > identifies);
            });
            if (served())
                break;
            const std::size_t now = identifyRequests();
            recoveries += int(now - identifies);
            if (now == identifies || recoveries > kLateReplyRecoveries) {
                ADD_FAILURE() << "not served; recoveries: " << recoveries;
                break;
            }
            identifies = now;
            std::cout << "a step failed, the link recovered\n";
            if (request == 0)
                item->trigger();  // a dropped download
        }
        EXPECT_EQ(request.load(), 0);
        EXPECT_EQ(form_->statusPanelText(3), text);
        EXPECT_EQ(ConnectionState.load(), csConnected);
    }

    // Downloads the configuration from the menu until one is served whole, as a user would after
    // a dropped one. The window's texts do not tell a served download from a dropped one when the
    // configuration keeps its origin, so the unit's trace decides: after the last block sent, the
    // link either goes on reading status pages (served, once the last block went) or identifies
    // the unit anew (a recovery).
    void downloadUntilServed(QAction* item) {
        kv::ScriptedDialogs dialogs;  // the box of a download that did not end is answered
        for (int attempt = 0; attempt <= kLateReplyRecoveries; ++attempt) {
            const std::size_t from = kv::e2e::requestsIn(sim_->trace()).size();
            item->trigger();
            ASSERT_TRUE(kv::test::pumpUntil(
                [&] { return reqConfigDownload == 0 && form_->formEnabled(); }));
            int outcome = 0;  // 1 served, -1 dropped
            ASSERT_TRUE(
                kv::test::pumpUntil([&] { return (outcome = downloadOutcome(from)) != 0; }));
            if (outcome > 0)
                return;
            std::cout << "a step failed, the link recovered\n";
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

    // Identify requests the unit has received: one at the start, one after each recovery.
    std::size_t identifyRequests() const {
        std::size_t n = 0;
        for (const auto& request : kv::e2e::requestsIn(sim_->trace()))
            n += request.size() >= 2 && request[0] == FRAME_START &&
                 request[kFrameCommandOffset] == CMD_IDENTIFY;
        return n;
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

    std::unique_ptr<kv::e2e::SimProcess> sim_;
};
