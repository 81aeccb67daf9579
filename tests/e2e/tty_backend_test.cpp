// The tty device against r4720-sim: the emulator serves a pseudo-terminal at a path of ours,
// the device layer opens that path through KV4720_DEVICE. Waits are bounded polls, not timings.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/device/ftd2xx.h"
#include "sim_process.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// True once `condition` holds, polling for at most `limit`.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

class TtyBackendTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        link = folder.file("link");
        sim = std::make_unique<kv::e2e::SimProcess>(KV4720_SIM_PROGRAM, kv::e2e::SimOptions(link));
        ASSERT_TRUE(sim->ready());
        setenv("KV4720_DEVICE", link.c_str(), 1);
    }

    void TearDown() override {
        if (handle != 0) {
            FT_Close(handle);
        }
        // An emulator that does not end on SIGTERM must not hang the test run.
        if (sim && !sim->stop()) {
            ADD_FAILURE() << "r4720-sim did not end on SIGTERM";
        }
        unsetenv("KV4720_DEVICE");
    }

    void openDevice() {
        ASSERT_EQ(FT_Open(0, &handle), FT_OK);
        ASSERT_EQ(FT_ResetDevice(handle), FT_OK);
        ASSERT_EQ(FT_SetTimeouts(handle, 300, 300), FT_OK);
        ASSERT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
        ASSERT_EQ(FT_SetLatencyTimer(handle, 1), FT_OK);
    }

    std::uint32_t queued() {
        std::uint32_t rx = 0, tx = 0, events = 0;
        return FT_GetStatus(handle, &rx, &tx, &events) == FT_OK ? rx : 0;
    }

    // Sends one request and returns the whole reply once `expected` bytes are queued.
    Bytes exchange(const Bytes& request, std::uint32_t expected) {
        std::uint32_t written = 0;
        EXPECT_EQ(
            FT_Write(handle, request.data(), static_cast<std::uint32_t>(request.size()), &written),
            FT_OK);
        EXPECT_EQ(written, request.size());
        EXPECT_TRUE(eventually([&] { return queued() >= expected; }))
            << "queued " << queued() << " of " << expected;
        // The reply is complete once the queue stops growing.
        std::uint32_t count = queued();
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (std::uint32_t last = 0;
             last != count && std::chrono::steady_clock::now() < deadline;) {
            last = count;
            std::this_thread::sleep_for(20ms);
            count = queued();
        }
        Bytes reply(600);
        std::uint32_t got = 0;
        EXPECT_EQ(FT_Read(handle, reply.data(), count, &got), FT_OK);
        EXPECT_EQ(got, count);
        reply.resize(got);
        return reply;
    }

    kv::e2e::TempFolder folder{"kv4720-e2e-tty"};
    std::string link;
    std::unique_ptr<kv::e2e::SimProcess> sim;
    FT_HANDLE handle = 0;
};

TEST_F(TtyBackendTest, IdentifyReadPageAndPurge) {
    openDevice();
    EXPECT_EQ(exchange({0xC0, 0x05, 0x00}, 3), (Bytes{0xC0, 0xFD, 0x00}));

    // Page 1 comes back with its 64 bytes, stuffed: between 67 and 131 bytes.
    const Bytes page = exchange({0xC0, 0x01, 0x01}, 67);
    ASSERT_GE(page.size(), 67u);
    EXPECT_LE(page.size(), 131u);
    EXPECT_EQ(Bytes(page.begin(), page.begin() + 3), (Bytes{0xC0, 0x01, 0x01}));

    // A reply left unread is gone after a purge.
    std::uint32_t written = 0;
    const Bytes identify = {0xC0, 0x05, 0x00};
    ASSERT_EQ(FT_Write(handle, identify.data(), 3, &written), FT_OK);
    ASSERT_TRUE(eventually([&] { return queued() >= 3; }));
    EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(TtyBackendTest, UnplugFailsThePresenceTestAndReplugOpensAgain) {
    openDevice();
    ASSERT_TRUE(sim->unplug());
    EXPECT_TRUE(eventually([&] { return FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX) != FT_OK; }))
        << "purge is the presence test";
    FT_Close(handle);
    handle = 0;
    EXPECT_TRUE(eventually([&] {
        FT_HANDLE again = 0;
        if (FT_Open(0, &again) == FT_OK) {
            FT_Close(again);
            return false;
        }
        return true;
    })) << "no device while unplugged";
    EXPECT_FALSE(std::filesystem::exists(link));

    ASSERT_TRUE(sim->plug());
    EXPECT_TRUE(eventually([&] { return FT_Open(0, &handle) == FT_OK; }));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(FT_SetTimeouts(handle, 300, 300), FT_OK);
    EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    EXPECT_EQ(exchange({0xC0, 0x05, 0x00}, 3), (Bytes{0xC0, 0xFD, 0x00}));
}

}  // namespace
