// The program's end: the windows are freed only once the link worker has ended; a worker held in
// a device call past the wait keeps them, and the process ends all the same.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "data/dati.h"
#include "emulator.h"
#include "fake_host.h"
#include "link/program_end.h"
#include "link/thread_usb.h"
#include "link/usb_io.h"
#include "link/usb_state.h"
#include "platform/core/device/ftd2xx.h"
#include "support/event_pump.h"

namespace {

using kv::test::pumpUntil;

// The emulated unit's device, whose reads stop in the device while held, as a device call that
// hangs does; let go, a held read fails.
class HeldReads {
  public:
    explicit HeldReads(kv::emu::InProcessDevice& device) {
        kv::setDeviceOpener([this, &device]() -> std::unique_ptr<kv::DeviceBackend> {
            std::unique_ptr<kv::DeviceBackend> inner = device.open();
            if (!inner)
                return nullptr;
            return std::make_unique<Backend>(std::move(inner), *this);
        });
    }
    ~HeldReads() {
        release();
        kv::setDeviceOpener({});
    }
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

    bool readHeld() {
        std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

  private:
    class Backend final : public kv::DeviceBackend {
      public:
        Backend(std::unique_ptr<kv::DeviceBackend> inner, HeldReads& reads)
            : inner_(std::move(inner)), reads_(reads) {}
        std::uint32_t reset() override { return inner_->reset(); }
        std::uint32_t setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
            return inner_->setTimeouts(readMs, writeMs);
        }
        std::uint32_t purge(std::uint32_t mask) override { return inner_->purge(mask); }
        std::uint32_t setLatencyTimer(std::uint8_t ms) override {
            return inner_->setLatencyTimer(ms);
        }
        std::uint32_t write(const std::uint8_t* data, std::uint32_t length,
                            std::uint32_t* written) override {
            return inner_->write(data, length, written);
        }
        std::uint32_t queueStatus(std::uint32_t* rxQueue) override {
            return inner_->queueStatus(rxQueue);
        }
        std::uint32_t read(std::uint8_t* buffer, std::uint32_t length,
                           std::uint32_t* got) override {
            if (!reads_.wait())
                return inner_->read(buffer, length, got);
            if (got != nullptr)
                *got = 0;
            return FT_IO_ERROR;
        }

      private:
        std::unique_ptr<kv::DeviceBackend> inner_;
        HeldReads& reads_;
    };

    // True when the read was held.
    bool wait() {
        std::unique_lock lock(mutex_);
        if (!held_)
            return false;
        ++waiting_;
        changed_.wait(lock, [this] { return !held_; });
        --waiting_;
        return true;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = true;
    int waiting_ = 0;
};

class ProgramEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        resetDataState();
        resetLinkState();
    }
    void TearDown() override {
        reads_.release();
        EXPECT_TRUE(shutdownLink());
    }

    // The worker started as the main window starts it, with `host_` for the window.
    void start() { ThreadUsb = new TThreadUsb(true, *host_); }

    kv::emu::Unit unit_{kv::emu::UnitKind::Master};
    kv::emu::InProcessDevice device_{unit_};
    HeldReads reads_{device_};
    // Freed by the program's end in the tests that let it free.
    std::unique_ptr<FakeHost> host_ = std::make_unique<FakeHost>();
};

TEST_F(ProgramEnd, AnEndedWorkerIsJoinedBeforeTheWindowsAreFreed) {
    reads_.release();
    start();
    ASSERT_TRUE(pumpUntil([&] { return host_->masterRefreshes >= 1; }));
    int frees = 0;
    // A wait far longer than the program's: this worker ends, however slow the machine.
    const int code = endProgram(
        7,
        [&] {
            ++frees;
            EXPECT_EQ(ThreadUsb, nullptr) << "the worker is gone first";
            EXPECT_EQ(UsbHandle, 0u) << "the device is closed";
            host_.reset();
        },
        std::chrono::seconds(60));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(frees, 1);
}

// Were the window freed, the worker, let go from its read, would call it in its recovery: a
// use after free, which the sanitizer build reports.
TEST_F(ProgramEnd, AWorkerHeldInADeviceCallKeepsTheWindowsAndTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start();
    ASSERT_TRUE(pumpUntil([&] { return reads_.readHeld(); })) << "the worker never read";
    EXPECT_EXIT(
        {
            endProgram(
                0, [&] { host_.reset(); }, std::chrono::milliseconds(100));
            reads_.release();
            ThreadUsb->waitFinished(std::chrono::seconds(60));
            std::exit(3);  // the program's end returned
        },
        testing::ExitedWithCode(0), "the link did not end within 100 ms");
}

}  // namespace
