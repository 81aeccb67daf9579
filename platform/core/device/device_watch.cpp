/*
 * Holds a single watcher pointer, kept atomic because the link worker reads it while another
 * thread may set it, and forwards writes and purges to it whenever one is set.
 */
#include "platform/core/device/device_watch.h"

#include <atomic>

namespace kv {
namespace {
std::atomic<DeviceWatcher*> watcher{nullptr};
}

void setDeviceWatcher(DeviceWatcher* w) {
    watcher = w;
}

void tellDeviceWrite(std::span<const std::uint8_t> bytes,
                     std::chrono::steady_clock::time_point began) {
    if (DeviceWatcher* w = watcher.load(); w && !bytes.empty())
        w->wrote(bytes, began);
}

void tellDevicePurge(std::chrono::steady_clock::time_point began) {
    if (DeviceWatcher* w = watcher.load())
        w->purged(began);
}

}  // namespace kv
