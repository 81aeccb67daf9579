// A scripted device for the link's unit tests: what the unit "sent" waits in `rx`, every driver
// call is logged, and each call can be made to fail or come up short.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/device/device_backend.h"
#include "platform/core/device/ftd2xx.h"

// A test and every FakeDevice it opens hold this through a shared_ptr, so the test can script
// replies and failures before or between calls, and inspect the log after the device is destroyed.
struct FakeDeviceState {
    bool present = true;  // FT_Open finds the device
    bool closed = false;  // the device was released
    // Bytes that read hands back, oldest first: queue appends to the end, and a purge that
    // succeeds with the receive bit set empties it.
    std::deque<std::uint8_t> rx;
    // One entry per successful write, holding only the bytes counted as written, so a short write
    // records the shortened data.
    std::vector<std::vector<std::uint8_t>> writes;
    // Every driver call in order, such as "timeouts 300 300" or "read 16". A call is logged even
    // when its scripted result then makes it fail.
    std::vector<std::string> calls;

    // Any value other than FT_OK is returned as it is. Write, queueStatus and read then leave
    // their out-values unset, and purge leaves rx alone.
    std::uint32_t resetResult = FT_OK;
    std::uint32_t timeoutsResult = FT_OK;
    std::uint32_t purgeResult = FT_OK;
    std::uint32_t latencyResult = FT_OK;
    std::uint32_t writeResult = FT_OK;
    std::uint32_t statusResult = FT_OK;
    std::uint32_t readResult = FT_OK;
    std::uint32_t writeShortBy = 0;  // bytes the write leaves out
    std::uint32_t readShortBy = 0;   // bytes the read leaves in the queue

    void queue(const std::vector<std::uint8_t>& bytes) {
        rx.insert(rx.end(), bytes.begin(), bytes.end());
    }
};

class FakeDevice final : public kv::DeviceBackend {
  public:
    explicit FakeDevice(std::shared_ptr<FakeDeviceState> state) : s_(std::move(state)) {}
    // Destruction counts as releasing the device, which lets tests see that closing a handle
    // reached the backend.
    ~FakeDevice() override { s_->closed = true; }

    std::uint32_t reset() override {
        s_->calls.push_back("reset");
        return s_->resetResult;
    }
    std::uint32_t setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        s_->calls.push_back("timeouts " + std::to_string(readMs) + " " + std::to_string(writeMs));
        return s_->timeoutsResult;
    }
    std::uint32_t purge(std::uint32_t mask) override {
        s_->calls.push_back("purge " + std::to_string(mask));
        if (s_->purgeResult == FT_OK && (mask & FT_PURGE_RX) != 0) {
            s_->rx.clear();
        }
        return s_->purgeResult;
    }
    std::uint32_t setLatencyTimer(std::uint8_t ms) override {
        s_->calls.push_back("latency " + std::to_string(ms));
        return s_->latencyResult;
    }
    std::uint32_t write(const std::uint8_t* data, std::uint32_t length,
                        std::uint32_t* written) override {
        s_->calls.push_back("write");
        if (s_->writeResult != FT_OK) {
            return s_->writeResult;
        }
        // With length 10 and writeShortBy 3, the device keeps 7 bytes and reports 7. A shortfall
        // at least as large as the length gives 0 rather than wrapping around.
        const std::uint32_t n = length > s_->writeShortBy ? length - s_->writeShortBy : 0;
        s_->writes.emplace_back(data, data + n);
        *written = n;
        return FT_OK;
    }
    std::uint32_t queueStatus(std::uint32_t* rxQueue) override {
        s_->calls.push_back("status");
        if (s_->statusResult != FT_OK) {
            return s_->statusResult;
        }
        *rxQueue = static_cast<std::uint32_t>(s_->rx.size());
        return FT_OK;
    }
    std::uint32_t read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* got) override {
        s_->calls.push_back("read " + std::to_string(length));
        if (s_->readResult != FT_OK) {
            return s_->readResult;
        }
        std::uint32_t n =
            std::min<std::uint32_t>(length, static_cast<std::uint32_t>(s_->rx.size()));
        // The shortfall comes off what is available, not off the length asked for. With 5 queued,
        // length 16 and readShortBy 2, it hands over 3 bytes and leaves 2 in rx.
        n = n > s_->readShortBy ? n - s_->readShortBy : 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            buffer[i] = s_->rx.front();
            s_->rx.pop_front();
        }
        *got = n;
        return FT_OK;
    }

  private:
    std::shared_ptr<FakeDeviceState> s_;
};

// Installs a FakeDevice opener over `state` for as long as it lives.
class FakeDeviceOpener {
  public:
    explicit FakeDeviceOpener(std::shared_ptr<FakeDeviceState> state) {
        // The lambda keeps its own copy of the shared_ptr, so the state stays alive while the
        // opener is installed. An absent device gives nullptr, and each successful open clears
        // closed and builds a new FakeDevice over the same state.
        kv::setDeviceOpener([state]() -> std::unique_ptr<kv::DeviceBackend> {
            if (!state->present) {
                return nullptr;
            }
            state->closed = false;
            return std::make_unique<FakeDevice>(state);
        });
    }
    // Installing an empty opener on destruction keeps later tests from reaching this state.
    // Copying is deleted because each copy would reset the global opener when it went.
    ~FakeDeviceOpener() { kv::setDeviceOpener({}); }
    FakeDeviceOpener(const FakeDeviceOpener&) = delete;
    FakeDeviceOpener& operator=(const FakeDeviceOpener&) = delete;
};
