// The tty device against r4720-sim: the emulator serves a pseudo-terminal at a path of ours,
// the device layer opens that path through KV4720_DEVICE. Waits are bounded polls, not timings.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ftd2xx.h"

extern char** environ;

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
        dir =
            std::filesystem::temp_directory_path() / ("kv4720-e2e-tty-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        link = (dir / "link").string();
        startSim();
        setenv("KV4720_DEVICE", link.c_str(), 1);
    }

    void TearDown() override {
        if (handle != 0) {
            FT_Close(handle);
        }
        if (sim > 0) {
            // An emulator that does not end on SIGTERM must not hang the test run.
            kill(sim, SIGTERM);
            int status = 0;
            if (!eventually([&] { return waitpid(sim, &status, WNOHANG) == sim; })) {
                ADD_FAILURE() << "r4720-sim did not end on SIGTERM";
                kill(sim, SIGKILL);
                waitpid(sim, &status, 0);
            }
        }
        if (simOut >= 0) {
            close(simOut);
        }
        unsetenv("KV4720_DEVICE");
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void startSim() {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = KV4720_SIM_PROGRAM;
        std::vector<char*> argv = {program.data(), const_cast<char*>("--link"), link.data(),
                                   nullptr};
        ASSERT_EQ(posix_spawn(&sim, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        simOut = out[0];

        // The emulator says "ready PATH" once the link exists.
        std::string line;
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{simOut, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                continue;
            }
            char chunk[256];
            ssize_t n = read(simOut, chunk, sizeof chunk);
            if (n <= 0) {
                break;
            }
            line.append(chunk, static_cast<std::size_t>(n));
        }
        ASSERT_EQ(line.substr(0, line.find('\n')), "ready " + link);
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
        for (std::uint32_t last = 0; last != count;) {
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

    std::filesystem::path dir;
    std::string link;
    pid_t sim = -1;
    int simOut = -1;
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
    ASSERT_EQ(kill(sim, SIGUSR1), 0);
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

    ASSERT_EQ(kill(sim, SIGUSR2), 0);
    EXPECT_TRUE(eventually([&] { return FT_Open(0, &handle) == FT_OK; }));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(FT_SetTimeouts(handle, 300, 300), FT_OK);
    EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    EXPECT_EQ(exchange({0xC0, 0x05, 0x00}, 3), (Bytes{0xC0, 0xFD, 0x00}));
}

}  // namespace
