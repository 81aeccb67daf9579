// The first FTDI USB device, reached through libftdi1. Chosen by FT_Open when neither a test
// opener nor KV4720_DEVICE is set.
#pragma once

#include <memory>

#include "platform/core/device/device_backend.h"

namespace kv {

// The first FTDI chip found (vendor 0x0403, the usual product ids), or nullptr.
std::unique_ptr<DeviceBackend> openFtdiDevice();

}  // namespace kv
