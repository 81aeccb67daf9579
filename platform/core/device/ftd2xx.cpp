// The FT_* calls over a table of open devices. FT_Open runs on the main thread and the other
// calls on the link worker, so the table is guarded by a mutex; a call holds its own reference
// to the device while it runs, so a long read never blocks FT_Open and a close during a call
// cannot free the device under it.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/device/device_backend.h"
#include "platform/core/device/device_watch.h"
#include "platform/core/device/ftd2xx.h"
#include "platform/core/device/ftd2xx_libftdi.h"
#include "platform/core/device/ftd2xx_tty.h"

namespace {

struct DeviceTable {
    std::mutex mutex;
    std::map<FT_HANDLE, std::shared_ptr<kv::DeviceBackend>> devices;
    FT_HANDLE lastHandle = 0;
    kv::DeviceOpener opener;
};

DeviceTable& table() {
    static DeviceTable instance;
    return instance;
}

std::shared_ptr<kv::DeviceBackend> deviceOf(FT_HANDLE handle) {
    DeviceTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.devices.find(handle);
    return it == t.devices.end() ? nullptr : it->second;
}

std::unique_ptr<kv::DeviceBackend> openDefaultDevice() {
    const char* path = std::getenv("KV4720_DEVICE");
    if (path != nullptr && *path != '\0') {
        return kv::openTtyDevice(path);
    }
    return kv::openFtdiDevice();
}

}  // namespace

namespace kv {

void setDeviceOpener(DeviceOpener opener) {
    DeviceTable& t = table();
    std::lock_guard lock(t.mutex);
    t.opener = std::move(opener);
}

}  // namespace kv

FT_STATUS FT_Open(int deviceNumber, FT_HANDLE* handle) {
    if (handle == nullptr) {
        return FT_INVALID_PARAMETER;
    }
    // Only the first device is ever asked for.
    if (deviceNumber != 0) {
        return FT_DEVICE_NOT_FOUND;
    }
    kv::DeviceOpener opener;
    {
        DeviceTable& t = table();
        std::lock_guard lock(t.mutex);
        opener = t.opener;
    }
    std::unique_ptr<kv::DeviceBackend> device = opener ? opener() : openDefaultDevice();
    if (!device) {
        return FT_DEVICE_NOT_FOUND;
    }
    DeviceTable& t = table();
    std::lock_guard lock(t.mutex);
    // Handle numbers are not reused while the program runs, so a stale handle never reaches
    // a newer device; 0 is skipped on wrap-around.
    do {
        ++t.lastHandle;
    } while (t.lastHandle == 0 || t.devices.count(t.lastHandle) != 0);
    t.devices.emplace(t.lastHandle, std::move(device));
    *handle = t.lastHandle;
    return FT_OK;
}

FT_STATUS FT_Close(FT_HANDLE handle) {
    std::shared_ptr<kv::DeviceBackend> device;
    {
        DeviceTable& t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.devices.find(handle);
        if (it == t.devices.end()) {
            return FT_INVALID_HANDLE;
        }
        device = std::move(it->second);
        t.devices.erase(it);
    }
    return FT_OK;  // the device is released here, outside the lock
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
    auto device = deviceOf(handle);
    return device ? device->reset() : FT_INVALID_HANDLE;
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, std::uint32_t readTimeout, std::uint32_t writeTimeout) {
    auto device = deviceOf(handle);
    return device ? device->setTimeouts(readTimeout, writeTimeout) : FT_INVALID_HANDLE;
}

FT_STATUS FT_Purge(FT_HANDLE handle, std::uint32_t mask) {
    auto device = deviceOf(handle);
    if (!device) {
        return FT_INVALID_HANDLE;
    }
    const auto began = std::chrono::steady_clock::now();
    const FT_STATUS status = device->purge(mask);
    if (status == FT_OK) {
        kv::tellDevicePurge(began);
    }
    return status;
}

FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, std::uint8_t milliseconds) {
    auto device = deviceOf(handle);
    return device ? device->setLatencyTimer(milliseconds) : FT_INVALID_HANDLE;
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, std::uint32_t length,
                   std::uint32_t* written) {
    auto device = deviceOf(handle);
    if (!device) {
        return FT_INVALID_HANDLE;
    }
    if (written == nullptr || (buffer == nullptr && length != 0)) {
        return FT_INVALID_PARAMETER;
    }
    *written = 0;
    const auto began = std::chrono::steady_clock::now();
    const FT_STATUS status =
        device->write(static_cast<const std::uint8_t*>(buffer), length, written);
    kv::tellDeviceWrite({static_cast<const std::uint8_t*>(buffer), std::min(*written, length)},
                        began);
    return status;
}

FT_STATUS FT_GetStatus(FT_HANDLE handle, std::uint32_t* rxQueue, std::uint32_t* txQueue,
                       std::uint32_t* eventStatus) {
    auto device = deviceOf(handle);
    if (!device) {
        return FT_INVALID_HANDLE;
    }
    if (rxQueue == nullptr) {
        return FT_INVALID_PARAMETER;
    }
    *rxQueue = 0;
    if (txQueue != nullptr) {
        *txQueue = 0;
    }
    if (eventStatus != nullptr) {
        *eventStatus = 0;
    }
    return device->queueStatus(rxQueue);
}

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, std::uint32_t length, std::uint32_t* read) {
    auto device = deviceOf(handle);
    if (!device) {
        return FT_INVALID_HANDLE;
    }
    if (read == nullptr || (buffer == nullptr && length != 0)) {
        return FT_INVALID_PARAMETER;
    }
    *read = 0;
    return device->read(static_cast<std::uint8_t*>(buffer), length, read);
}
