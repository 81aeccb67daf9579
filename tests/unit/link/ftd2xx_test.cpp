// The FT_* layer: its handle table, and the tty device over a pseudo-terminal that the test
// holds the other side of.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "fake_device.h"
#include "platform/core/device/ftd2xx.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two opens over one fake give two live, distinct handles. Checking closed after both closes shows
// that FT_Close released the backend, and a later open must not reuse either number.
TEST(FtHandleTable, HandlesAreDistinctAndDieWithClose) {
    auto device = std::make_shared<FakeDeviceState>();
    FakeDeviceOpener opener(device);
    FT_HANDLE a = 0;
    FT_HANDLE b = 0;
    ASSERT_EQ(FT_Open(0, &a), FT_OK);
    ASSERT_EQ(FT_Open(0, &b), FT_OK);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(FT_Close(a), FT_OK);
    EXPECT_EQ(FT_ResetDevice(b), FT_OK) << "closing one handle leaves the other";
    EXPECT_EQ(FT_Close(b), FT_OK);
    EXPECT_TRUE(device->closed);

    FT_HANDLE c = 0;
    ASSERT_EQ(FT_Open(0, &c), FT_OK);
    EXPECT_NE(c, a) << "a stale handle must not reach a newer device";
    EXPECT_NE(c, b);
    FT_Close(c);
}

// Handle 0, a closed handle and one never issued must each get FT_INVALID_HANDLE from every entry
// point, FT_Close included.
TEST(FtHandleTable, EveryCallRefusesAHandleThatIsNotOpen) {
    auto device = std::make_shared<FakeDeviceState>();
    FakeDeviceOpener opener(device);
    FT_HANDLE closed = 0;
    ASSERT_EQ(FT_Open(0, &closed), FT_OK);
    FT_Close(closed);
    std::uint8_t buffer[4] = {};
    std::uint32_t n = 0;
    const std::function<FT_STATUS(FT_HANDLE)> calls[] = {
        [](FT_HANDLE h) { return FT_ResetDevice(h); },
        [](FT_HANDLE h) { return FT_SetTimeouts(h, 300, 300); },
        [](FT_HANDLE h) { return FT_Purge(h, 3); },
        [](FT_HANDLE h) { return FT_SetLatencyTimer(h, 1); },
        [&](FT_HANDLE h) { return FT_Write(h, buffer, 4, &n); },
        [&](FT_HANDLE h) { return FT_GetStatus(h, &n, &n, &n); },
        [&](FT_HANDLE h) { return FT_Read(h, buffer, 4, &n); },
        [](FT_HANDLE h) { return FT_Close(h); },
    };
    for (FT_HANDLE h : {FT_HANDLE{0}, closed, FT_HANDLE{0xFFFFFFFF}}) {
        for (const auto& call : calls) {
            EXPECT_EQ(call(h), FT_INVALID_HANDLE) << "handle " << h;
        }
    }
    // The log stays empty because the fake logs nothing for open and close, so no refused call may
    // have reached the backend.
    EXPECT_TRUE(device->calls.empty());
}

TEST(FtHandleTable, OpenFailures) {
    auto device = std::make_shared<FakeDeviceState>();
    FakeDeviceOpener opener(device);
    // 55 is only a marker, checked to be unchanged after the failed open.
    FT_HANDLE h = 55;
    EXPECT_EQ(FT_Open(1, &h), FT_DEVICE_NOT_FOUND) << "only the first device exists";
    EXPECT_EQ(FT_Open(0, nullptr), FT_INVALID_PARAMETER);
    device->present = false;
    // With present false the opener returns nullptr. Only a failing status is required here, not a
    // particular one.
    EXPECT_NE(FT_Open(0, &h), FT_OK);
    EXPECT_EQ(h, 55u) << "a failed open leaves the caller's handle alone";
}

// ---- the tty device

// A pseudo-terminal: the test keeps the master side, the device layer opens the slave path.
class TtyDeviceTest : public testing::Test {
  protected:
    // Each test gets a fresh pseudo-terminal. KV4720_DEVICE names its slave path for FT_Open, and
    // the 300 ms timeouts bound the reads that follow.
    void SetUp() override {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        slavePath = ptsname(master);
        setenv("KV4720_DEVICE", slavePath.c_str(), 1);
        ASSERT_EQ(FT_Open(0, &handle), FT_OK);
        ASSERT_EQ(FT_SetTimeouts(handle, 300, 300), FT_OK);
    }
    // Tests that already closed the handle or the master set them to 0 or -1, so they are not
    // closed twice. Unsetting the variable keeps later tests from opening a stale path.
    void TearDown() override {
        if (handle != 0) {
            FT_Close(handle);
        }
        if (master >= 0) {
            close(master);
        }
        unsetenv("KV4720_DEVICE");
    }

    void sendFromUnit(const Bytes& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Waits (bounded) until the device reports `count` queued bytes.
    std::uint32_t waitQueued(std::uint32_t count) {
        // Bytes written to the master reach the slave's queue asynchronously, so this polls
        // FT_GetStatus up to 200 times, 5 ms apart, about one second in all. It stops early on a
        // failing status and returns the last count seen, which the caller compares with count.
        std::uint32_t queued = 0;
        for (int i = 0; i < 200; ++i) {
            std::uint32_t tx = 0;
            std::uint32_t events = 0;
            if (FT_GetStatus(handle, &queued, &tx, &events) != FT_OK || queued >= count) {
                break;
            }
            usleep(5000);
        }
        return queued;
    }

    // Reads from the master until count bytes have come, and stops when nothing arrives for 2 s or
    // a read fails. A missing byte then shows as a short result instead of a hang.
    Bytes receiveAtUnit(std::size_t count) {
        Bytes got;
        while (got.size() < count) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) {
                break;
            }
            std::uint8_t chunk[1024];
            ssize_t n = read(master, chunk, sizeof chunk);
            if (n <= 0) {
                break;
            }
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }

    int master = -1;
    std::string slavePath;
    FT_HANDLE handle = 0;
};

// All 256 byte values in order, so any translation by the terminal driver, such as CR/LF mapping
// or swallowed control characters, shows up as a mismatch.
TEST_F(TtyDeviceTest, EveryByteValuePassesUnchangedBothWays) {
    Bytes all(256);
    std::iota(all.begin(), all.end(), 0);

    std::uint32_t written = 0;
    ASSERT_EQ(FT_Write(handle, all.data(), 256, &written), FT_OK);
    EXPECT_EQ(written, 256u);
    EXPECT_EQ(receiveAtUnit(256), all) << "output must be raw: no CR/LF mapping";

    sendFromUnit(all);
    ASSERT_EQ(waitQueued(256), 256u) << "input must be raw: no line editing, signals or XON/XOFF";
    Bytes got(600, 0);
    std::uint32_t read = 0;
    ASSERT_EQ(FT_Read(handle, got.data(), 256, &read), FT_OK);
    ASSERT_EQ(read, 256u);
    got.resize(256);
    EXPECT_EQ(got, all);
}

// Asks for 16 bytes with 3 queued: under the 50 ms timeout FT_Read returns FT_OK and the 3 bytes
// rather than waiting for 16. A second read with nothing queued returns FT_OK and 0.
TEST_F(TtyDeviceTest, ReadBeyondTheQueueEndsAtTheTimeoutWithWhatCame) {
    ASSERT_EQ(FT_SetTimeouts(handle, 50, 50), FT_OK);
    sendFromUnit({0xC0, 0x02, 0x00});
    ASSERT_EQ(waitQueued(3), 3u);
    std::uint8_t buffer[16] = {};
    std::uint32_t read = 0;
    EXPECT_EQ(FT_Read(handle, buffer, sizeof buffer, &read), FT_OK);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{0xC0, 0x02, 0x00}));

    // 99 shows that the read sets the count to 0 instead of leaving it untouched.
    read = 99;
    EXPECT_EQ(FT_Read(handle, buffer, sizeof buffer, &read), FT_OK) << "nothing came";
    EXPECT_EQ(read, 0u);
}

// Both queue counts must read zero after purging receive and transmit. Reset and latency must
// still succeed on a tty, where they have no chip to act on.
TEST_F(TtyDeviceTest, PurgeEmptiesTheReceiveQueue) {
    sendFromUnit({1, 2, 3, 4, 5});
    ASSERT_EQ(waitQueued(5), 5u);
    EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    std::uint32_t queued = 99, tx = 99, events = 99;
    EXPECT_EQ(FT_GetStatus(handle, &queued, &tx, &events), FT_OK);
    EXPECT_EQ(queued, 0u);
    EXPECT_EQ(tx, 0u);
    EXPECT_EQ(FT_ResetDevice(handle), FT_OK);
    EXPECT_EQ(FT_SetLatencyTimer(handle, 1), FT_OK);
}

// Closing the master hangs up the slave side, so every I/O call must fail. FT_Close must still
// succeed, and handle is zeroed so that TearDown skips it.
TEST_F(TtyDeviceTest, AVanishedUnitFailsPurgeStatusReadAndWrite) {
    close(master);
    master = -1;
    std::uint8_t buffer[8] = {1, 2, 3};
    std::uint32_t n = 0;
    EXPECT_NE(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK) << "the presence test";
    EXPECT_NE(FT_GetStatus(handle, &n, &n, &n), FT_OK);
    EXPECT_NE(FT_Read(handle, buffer, sizeof buffer, &n), FT_OK);
    EXPECT_NE(FT_Write(handle, buffer, 3, &n), FT_OK);
    EXPECT_EQ(FT_Close(handle), FT_OK);
    handle = 0;
}

// A missing path, a regular file and a directory must each make FT_Open fail and leave the handle
// at 0. The folder's name carries the pid so that runs at the same time do not share it.
TEST(TtyDeviceOpen, PathsThatAreNotAReachableTerminalFail) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kv4720-tty-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "plain") << "not a tty";
    for (const auto& path : {dir / "missing", dir / "plain", dir}) {
        setenv("KV4720_DEVICE", path.c_str(), 1);
        FT_HANDLE h = 0;
        EXPECT_NE(FT_Open(0, &h), FT_OK) << path;
        EXPECT_EQ(h, 0u);
    }
    unsetenv("KV4720_DEVICE");
    std::filesystem::remove_all(dir);
}

}  // namespace
