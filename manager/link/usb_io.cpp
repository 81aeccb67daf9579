#include "link/usb_io.h"

std::atomic<FT_HANDLE> UsbHandle{0};
std::uint32_t UsbReadTimeout = 0;
std::uint32_t UsbWriteTimeout = 0;
