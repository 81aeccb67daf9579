// What the link did to the device (every FT_Write the device took, every FT_Purge), in order,
// with the moment each began. A test installs one before the link starts and holds it against
// what the unit received: a request the link only claims to have sent is not here.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/core/device/device_watch.h"

namespace kv::test {

struct DeviceWrite {
    std::vector<std::uint8_t> bytes;
    std::chrono::steady_clock::time_point began;
};

class LinkDeviceRecord : public kv::DeviceWatcher {
  public:
    LinkDeviceRecord() { kv::setDeviceWatcher(this); }
    ~LinkDeviceRecord() override { kv::setDeviceWatcher(nullptr); }
    LinkDeviceRecord(const LinkDeviceRecord&) = delete;
    LinkDeviceRecord& operator=(const LinkDeviceRecord&) = delete;

    void wrote(std::span<const std::uint8_t> bytes,
               std::chrono::steady_clock::time_point began) override {
        std::lock_guard lock(mutex_);
        writes_.push_back({{bytes.begin(), bytes.end()}, began});
    }
    void purged(std::chrono::steady_clock::time_point began) override {
        std::lock_guard lock(mutex_);
        purges_.push_back(began);
    }
    std::vector<DeviceWrite> writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::vector<std::chrono::steady_clock::time_point> purges() const {
        std::lock_guard lock(mutex_);
        return purges_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<DeviceWrite> writes_;
    std::vector<std::chrono::steady_clock::time_point> purges_;
};

}  // namespace kv::test
