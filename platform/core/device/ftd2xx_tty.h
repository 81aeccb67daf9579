// The serial-tty device: the kernel's FTDI driver's /dev/ttyUSBn, or the pseudo-terminal of the
// device emulator. Chosen by FT_Open when KV4720_DEVICE names a path.
#pragma once

#include <memory>

#include "platform/core/device/device_backend.h"

namespace kv {

// The tty at `path` in raw mode (the speed is left as it is), or nullptr when it cannot be
// opened or is not a terminal.
std::unique_ptr<DeviceBackend> openTtyDevice(const char* path);

}  // namespace kv
