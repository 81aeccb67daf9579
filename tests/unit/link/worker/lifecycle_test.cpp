// Program exit: the worker is woken wherever it waits, ends its loop and closes the device.
#include <gtest/gtest.h>

#include "link/timer_usb.h"
#include "link/usb_frame.h"
#include "link/usb_io.h"
#include "link/usb_state.h"
#include "link_fixture.h"

using kv::emu::UnitKind;

enum class WaitsIn { MainThreadCall, Sleep, Suspension };

void PrintTo(WaitsIn w, std::ostream* os) {
    *os << static_cast<int>(w);
}

class ShutdownTest : public LinkTest, public ::testing::WithParamInterface<WaitsIn> {};

TEST_P(ShutdownTest, ShutdownEndsTheWorkerAndClosesTheDevice) {
    start(UnitKind::Master);
    const FT_HANDLE handle = UsbHandle;
    ASSERT_NE(handle, 0u);
    switch (GetParam()) {
        case WaitsIn::MainThreadCall: {
            // Nothing pumps the main thread: the worker stays in its first main-thread call,
            // made once the identify reply has come.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (ConnectionState != csConnected) {
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "never identified";
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            break;
        }
        case WaitsIn::Sleep:
            ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 2; }));
            break;
        case WaitsIn::Suspension:
            ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 1; }));
            device_->unplug();
            ASSERT_TRUE(pumpUntil([&] { return ThreadUsb->TimerUsb->isActive(); }));
            device_->plug();  // the timer would find it again, but the program is ending
            break;
    }
    const std::size_t callsBefore = host_.calls.size();
    ASSERT_TRUE(shutdownLink());
    EXPECT_EQ(ThreadUsb, nullptr);
    EXPECT_EQ(UsbHandle, 0u);
    EXPECT_NE(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);  // released
    // A dropped main-thread call never runs later.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    pumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(host_.calls.size(), callsBefore);
    EXPECT_EQ(UsbHandle, 0u);
}

INSTANTIATE_TEST_SUITE_P(Waits, ShutdownTest,
                         ::testing::Values(WaitsIn::MainThreadCall, WaitsIn::Sleep,
                                           WaitsIn::Suspension),
                         [](const ::testing::TestParamInfo<WaitsIn>& info) {
                             switch (info.param) {
                                 case WaitsIn::MainThreadCall:
                                     return std::string("MainThreadCall");
                                 case WaitsIn::Sleep:
                                     return std::string("Sleep");
                                 default:
                                     return std::string("Suspension");
                             }
                         });

TEST_F(LinkTest, TerminateOnlyAsksAndTheLoopClosesTheDevice) {
    start(UnitKind::Master);
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= 1; }));
    ThreadUsb->Terminate();
    // The main window does not wait; the worker ends its loop on its own and closes the device.
    ASSERT_TRUE(pumpUntil([] { return UsbHandle == 0u; }));
    EXPECT_TRUE(ThreadUsb->waitFinished(std::chrono::seconds(2)));
}
