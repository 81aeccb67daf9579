// The USB frame of both directions: 0xC0, command, stuffed index, stuffed payload; no length,
// end byte or checksum. Pure functions over byte spans, used by the link and its tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// Results of the frame reader (leggiUsb). The decoder gives Good, Refused, BadHeader, BadLength
// and the identify replies; the device access adds the others.
enum class ReadResult : int {
    Good = 0,
    DriverError = 1,  // also an oversized reply
    ShortRead = 2,
    Refused = 3,  // REPLY_NAK
    BadHeader = 4,
    BadLength = 5,  // the payload is not the length asked for
    NothingReceived = 6,
    Master = 253,  // REPLY_MASTER
    Player = 254,  // REPLY_PLAYER
};

// Request and reply layout.
constexpr std::size_t kFrameCommandOffset = 1;
constexpr std::size_t kFrameIndexOffset = 2;
constexpr std::size_t kReplyPayloadOffset = 3;
constexpr std::uint8_t kStuffedStart = 0x00;   // FRAME_ESCAPE 0x00 stands for FRAME_START
constexpr std::uint8_t kStuffedEscape = 0x01;  // FRAME_ESCAPE 0x01 stands for FRAME_ESCAPE

// Builds a request: FRAME_START, the command, the stuffed index, the stuffed payload (empty for
// the read and identify commands). False, with an empty frame, when it would not fit the buffer;
// payloads of up to 256 bytes always fit.
bool buildUsbRequest(UsbFrame& frame, std::uint8_t command, std::uint8_t index,
                     std::span<const std::uint8_t> payload);

// Unstuffs `stuffed`: FRAME_ESCAPE 0x00 gives FRAME_START, FRAME_ESCAPE 0x01 gives FRAME_ESCAPE,
// FRAME_ESCAPE and any other byte are both dropped, as is a final lone FRAME_ESCAPE. Writes at
// most out.size() bytes and returns how many the whole input produces.
std::size_t unstuffUsbPayload(std::span<const std::uint8_t> stuffed, std::span<std::uint8_t> out);

// Checks one reply read from the device against the request (command, raw index byte) and,
// with a destination, unpacks its payload into it. The destination must hold exactly `length`
// bytes and is written only when the result is Good. Without one the payload is not examined and
// counts as 0 bytes. DriverError for a destination whose size is not `length` (a caller's fault).
ReadResult decodeUsbReply(std::span<const std::uint8_t> reply, std::uint8_t command,
                          std::uint8_t index, std::size_t length,
                          std::optional<std::span<std::uint8_t>> destination);
