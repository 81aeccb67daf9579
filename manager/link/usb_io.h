// Device access of the link: open the first device, send one request, take one reply.
// openUsb runs on the main thread while the worker is not running; scriviUsb and leggiUsb run
// on the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "platform/ftd2xx.h"

extern std::atomic<FT_HANDLE> UsbHandle;  // 0 while no device is open
extern std::uint32_t UsbReadTimeout;      // 300 ms
extern std::uint32_t UsbWriteTimeout;     // 300 ms

// 1 when a device is open and ready, else 0.
int openUsb();

// Sends command and index with `length` bytes of `image` from offset length·index (no payload
// when the image is empty or length is 0). 0 sent, 1 driver error, 2 short write.
int scriviUsb(int length, std::span<const std::uint8_t> image, std::uint8_t command, int index);

// Takes the queued reply to the request just sent. 0 good (payload copied to offset
// length·index of `image`, when given), 1 driver error or oversized reply, 2 short read,
// 3 refused, 4 bad header, 5 wrong payload length, 6 nothing received, 253 master, 254 player.
// `image` is changed only on 0.
int leggiUsb(int length, std::span<std::uint8_t> image, std::uint8_t command, int index);
