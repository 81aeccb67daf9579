// The USB frame of both directions: 0xC0, command, stuffed index, stuffed payload; no length,
// end byte or checksum. Pure functions over byte spans, used by the link and its tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr std::uint8_t FRAME_START = 0xC0;
constexpr std::uint8_t FRAME_ESCAPE = 0xB5;

enum : std::uint8_t {
    CMD_READ_BLOCK = 1,   // read 64 bytes: a master status page or the player block
    CMD_WRITE_BLOCK = 2,  // write 64 bytes
    CMD_READ_LARGE = 3,   // read a 256-byte configuration block
    CMD_WRITE_LARGE = 4,  // write 256 bytes: a configuration block or the summer-time table
    CMD_IDENTIFY = 5,
};

enum : std::uint8_t {
    REPLY_NAK = 0xFF,     // the unit refused the request
    REPLY_MASTER = 0xFD,  // identify: an R4720 master
    REPLY_PLAYER = 0xFE,  // identify: a VRAX4720 message player
};

// Frames are built and read in buffers of this size; the longest request is 516 bytes.
constexpr std::size_t kUsbFrameBufferSize = 600;

struct UsbFrame {
    std::array<std::uint8_t, kUsbFrameBufferSize> bytes{};
    std::size_t length = 0;
};
