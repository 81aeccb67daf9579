// The emulated unit behind FT_Open in this process: one request per write, the reply queued
// after the chosen delay, reads that never wait, and a device that can be pulled out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "emulator.h"
#include "platform/core/device/device_backend.h"
#include "platform/core/device/ftd2xx.h"

namespace kv::emu {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

std::uint32_t queued(FT_HANDLE h) {
    std::uint32_t rx = 0, tx = 0, events = 0;
    EXPECT_EQ(FT_GetStatus(h, &rx, &tx, &events), FT_OK);
    return rx;
}

Bytes readAll(FT_HANDLE h) {
    Bytes buffer(600);
    std::uint32_t got = 0;
    EXPECT_EQ(FT_Read(h, buffer.data(), queued(h), &got), FT_OK);
    buffer.resize(got);
    return buffer;
}

void send(FT_HANDLE h, const Bytes& request) {
    std::uint32_t written = 0;
    ASSERT_EQ(FT_Write(h, request.data(), std::uint32_t(request.size()), &written), FT_OK);
    ASSERT_EQ(written, request.size());
}

TEST(InProcessDevice, AnswersThroughTheDriverCalls) {
    Unit unit(UnitKind::Master);
    InProcessDevice device(unit);
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    EXPECT_EQ(FT_ResetDevice(h), FT_OK);
    EXPECT_EQ(FT_SetTimeouts(h, 300, 300), FT_OK);
    EXPECT_EQ(FT_SetLatencyTimer(h, 1), FT_OK);

    send(h, {0xC0, 0x05, 0x00});
    EXPECT_EQ(readAll(h), (Bytes{0xC0, 0xFD, 0x00}));
    EXPECT_EQ(queued(h), 0u);

    // A read of less than what is queued leaves the rest; a purge empties the queue.
    send(h, {0xC0, 0x01, 0x01});
    const std::uint32_t reply = queued(h);
    EXPECT_GE(reply, 67u);
    Bytes part(10);
    std::uint32_t got = 0;
    EXPECT_EQ(FT_Read(h, part.data(), 10, &got), FT_OK);
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(queued(h), reply - 10);
    EXPECT_EQ(FT_Purge(h, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    EXPECT_EQ(queued(h), 0u);

    // Two requests before a read: both replies queue up, in order.
    send(h, {0xC0, 0x05, 0x00});
    send(h, {0xC0, 0x02, 0x05});  // refused: no page 5
    EXPECT_EQ(readAll(h), (Bytes{0xC0, 0xFD, 0x00, 0xC0, 0xFF, 0x05}));
    ASSERT_EQ(unit.requests().size(), 4u);
    FT_Close(h);
}

// The reply behind an echo arrives once the echo has been read, and not within that read.
TEST(InProcessDevice, ReplyBehindAnEchoShowsOnceTheEchoIsRead) {
    Unit unit(UnitKind::Master);
    InProcessDevice device(unit);
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    unit.injectFault(Fault::Echo);
    send(h, {0xC0, 0x05, 0x00});
    send(h, {0xC0, 0x05, 0x00});  // its reply queues behind the held one
    EXPECT_EQ(queued(h), 3u);
    Bytes buffer(600);
    std::uint32_t got = 0;
    ASSERT_EQ(FT_Read(h, buffer.data(), 600, &got), FT_OK);
    buffer.resize(got);
    EXPECT_EQ(buffer, (Bytes{0xC0, 0x05, 0x00}));
    EXPECT_EQ(readAll(h), (Bytes{0xC0, 0xFD, 0x00, 0xC0, 0xFD, 0x00}));

    // A purge drops a held reply with the rest.
    unit.injectFault(Fault::Echo);
    send(h, {0xC0, 0x05, 0x00});
    EXPECT_EQ(FT_Purge(h, FT_PURGE_RX), FT_OK);
    EXPECT_EQ(queued(h), 0u);
    EXPECT_EQ(readAll(h), Bytes{});
    FT_Close(h);
}

TEST(InProcessDevice, ReplyShowsAfterTheDelay) {
    Unit unit(UnitKind::Player);
    InProcessDevice device(unit);
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(0, &h), FT_OK);

    device.setReplyDelay(1h);
    send(h, {0xC0, 0x05, 0x00});
    EXPECT_EQ(queued(h), 0u);
    EXPECT_EQ(readAll(h), Bytes{});
    EXPECT_EQ(FT_Purge(h, FT_PURGE_RX), FT_OK);

    device.setReplyDelay(20ms);
    send(h, {0xC0, 0x05, 0x00});
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (queued(h) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(readAll(h), (Bytes{0xC0, 0xFE, 0x00}));
    FT_Close(h);
}

TEST(InProcessDevice, UnplugKillsOpenHandles) {
    Unit unit(UnitKind::Master);
    InProcessDevice device(unit);
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    send(h, {0xC0, 0x05, 0x00});

    device.unplug();
    std::uint32_t rx = 0, tx = 0, events = 0, n = 0;
    std::uint8_t buffer[8];
    EXPECT_NE(FT_Purge(h, 3), FT_OK);
    EXPECT_NE(FT_GetStatus(h, &rx, &tx, &events), FT_OK);
    EXPECT_NE(FT_Read(h, buffer, 3, &n), FT_OK);
    EXPECT_NE(FT_Write(h, buffer, 3, &n), FT_OK);
    EXPECT_NE(FT_ResetDevice(h), FT_OK);
    FT_HANDLE none = 0;
    EXPECT_NE(FT_Open(0, &none), FT_OK);
    FT_Close(h);

    // Plugged in again: a new open works, a handle from before stays dead.
    device.plug();
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    auto stale = device.open();
    device.unplug();
    device.plug();
    ASSERT_NE(stale, nullptr);
    EXPECT_NE(stale->purge(3), FT_OK);
    FT_Close(h);
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    EXPECT_EQ(FT_Purge(h, 3), FT_OK);
    send(h, {0xC0, 0x05, 0x00});
    EXPECT_EQ(readAll(h), (Bytes{0xC0, 0xFD, 0x00}));
    FT_Close(h);
}

TEST(InProcessDevice, UnplugFaultPullsTheUnitAsTheRequestArrives) {
    Unit unit(UnitKind::Master);
    InProcessDevice device(unit);
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    unit.injectFaultAt(Fault::Unplug, 1, 1);
    send(h, {0xC0, 0x05, 0x00});
    EXPECT_EQ(readAll(h), (Bytes{0xC0, 0xFD, 0x00}));
    send(h, {0xC0, 0x01, 0x00});  // the write itself goes out
    std::uint32_t rx = 0, tx = 0, events = 0;
    EXPECT_NE(FT_GetStatus(h, &rx, &tx, &events), FT_OK);
    EXPECT_NE(FT_Purge(h, 3), FT_OK);
    FT_HANDLE none = 0;
    EXPECT_NE(FT_Open(0, &none), FT_OK);
    FT_Close(h);
    device.plug();
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    send(h, {0xC0, 0x05, 0x00});
    EXPECT_EQ(readAll(h), (Bytes{0xC0, 0xFD, 0x00}));
    FT_Close(h);
}

TEST(InProcessDevice, StartsUnpluggedWhenAsked) {
    Unit unit(UnitKind::Master);
    InProcessDevice device(unit, false);
    FT_HANDLE h = 0;
    EXPECT_NE(FT_Open(0, &h), FT_OK);
    EXPECT_EQ(device.open(), nullptr);
    device.plug();
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    FT_Close(h);
}

// The link's worker uses the device while the test pulls it out from its own thread.
TEST(InProcessDevice, UnplugWhileAWorkerTalks) {
    Unit unit(UnitKind::Master);
    InProcessDevice device(unit);
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(0, &h), FT_OK);
    std::atomic<int> exchanges{0};
    std::atomic<bool> failed{false};
    std::thread worker([&] {
        const std::uint8_t identify[] = {0xC0, 0x05, 0x00};
        std::uint8_t buffer[600];
        while (!failed) {
            std::uint32_t n = 0, rx = 0, tx = 0, events = 0;
            if (FT_Write(h, identify, 3, &n) != FT_OK ||
                FT_GetStatus(h, &rx, &tx, &events) != FT_OK ||
                FT_Read(h, buffer, rx, &n) != FT_OK) {
                failed = true;
            } else {
                ++exchanges;
            }
        }
    });
    EXPECT_TRUE([&] {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (exchanges < 50 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        return exchanges >= 50;
    }());
    device.unplug();
    worker.join();
    EXPECT_TRUE(failed);
    EXPECT_GE(unit.requests().size(), 50u);
    FT_Close(h);
}

// A handle that outlives its device fails instead of reaching a unit that is gone.
TEST(InProcessDevice, HandleOutlivingTheDeviceFails) {
    std::unique_ptr<DeviceBackend> handle;
    {
        Unit unit(UnitKind::Master);
        InProcessDevice device(unit);
        handle = device.open();
        ASSERT_NE(handle, nullptr);
    }
    std::uint32_t written = 0;
    const std::uint8_t identify[] = {0xC0, 0x05, 0x00};
    EXPECT_NE(handle->write(identify, 3, &written), FT_OK);
    EXPECT_NE(handle->purge(3), FT_OK);
}

}  // namespace
}  // namespace kv::emu
