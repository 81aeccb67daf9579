// Device access of the link: open the first device, send one request, take one reply.
// openUsb runs on the main thread while the worker is not running; scriviUsb and leggiUsb run
// on the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "link/usb_frame.h"
#include "platform/core/device/ftd2xx.h"

extern std::atomic<FT_HANDLE> UsbHandle;  // 0 while no device is open
extern std::uint32_t UsbReadTimeout;      // 300 ms
extern std::uint32_t UsbWriteTimeout;     // 300 ms

enum class OpenResult : int {
    Failed = 0,  // no device, or it did not take the reset
    Opened = 1,  // open and ready
};

OpenResult openUsb();

enum class WriteResult : int {
    Sent = 0,         // the whole frame was written
    DriverError = 1,  // also a block outside the image
    ShortWrite = 2,
};

// Sends command and index with `length` bytes of `image` from offset length·index (no payload
// when the image is empty or length is 0).
WriteResult scriviUsb(int length, std::span<const std::uint8_t> image, std::uint8_t command,
                      int index);

// Takes the queued reply to the request just sent. On Good the payload is copied to offset
// length·index of `image`, when given; `image` is changed on Good only.
ReadResult leggiUsb(int length, std::span<std::uint8_t> image, std::uint8_t command, int index);
