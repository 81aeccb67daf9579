// The devices behind the FT_* calls. FT_Open picks one:
//  - the opener installed with kv::setDeviceOpener (tests plug the emulator in here);
//  - else, with KV4720_DEVICE=PATH in the environment, the serial tty at PATH;
//  - else the first FTDI USB device through libftdi1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kv {

// One open device. Results follow the FT_* calls: 0 is success, anything else a failure.
// FT_* calls on one handle may come from different threads, one at a time.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    virtual std::uint32_t reset() = 0;
    virtual std::uint32_t setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual std::uint32_t purge(std::uint32_t mask) = 0;
    virtual std::uint32_t setLatencyTimer(std::uint8_t ms) = 0;
    virtual std::uint32_t write(const std::uint8_t* data, std::uint32_t length,
                                std::uint32_t* written) = 0;
    virtual std::uint32_t queueStatus(std::uint32_t* rxQueue) = 0;
    virtual std::uint32_t read(std::uint8_t* buffer, std::uint32_t length,
                               std::uint32_t* got) = 0;
};

// Returns the device to open, or nullptr when none is there.
using DeviceOpener = std::function<std::unique_ptr<DeviceBackend>()>;

// Installs the opener that FT_Open uses; an empty function restores the default choice.
void setDeviceOpener(DeviceOpener opener);

}  // namespace kv
