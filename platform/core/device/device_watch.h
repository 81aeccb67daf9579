// What the link did to the device, told to a watcher as it happens: the bytes of every FT_Write
// that the device took, and every FT_Purge. Tests hold what the link wrote against what the unit
// received, and know when the link emptied its queues; the program sets no watcher.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace kv {

// Called on the thread that calls the device (the link worker); must not block.
class DeviceWatcher {
  public:
    virtual ~DeviceWatcher() = default;
    // `bytes`: those the device took; `began`: the moment before the write was handed to it,
    // so nothing of it can have reached the unit earlier.
    virtual void wrote(std::span<const std::uint8_t> bytes,
                       std::chrono::steady_clock::time_point began) = 0;
    // The queues were emptied from `began` on; what reached them later is still there.
    virtual void purged(std::chrono::steady_clock::time_point began) = 0;
};

// Set before the link starts and cleared after it has ended; null for none.
void setDeviceWatcher(DeviceWatcher* watcher);
void tellDeviceWrite(std::span<const std::uint8_t> bytes,
                     std::chrono::steady_clock::time_point began);
void tellDevicePurge(std::chrono::steady_clock::time_point began);

}  // namespace kv
