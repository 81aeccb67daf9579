// The emulator's own view of the frame bytes: start byte, escape, stuffing, and the lengths a
// unit expects per command. Kept apart from the manager's codec on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kv::emu::wire {

constexpr std::uint8_t kStart = 0xC0;
constexpr std::uint8_t kEscape = 0xB5;
constexpr std::uint8_t kEscapedStart = 0x00;   // B5 00 stands for C0
constexpr std::uint8_t kEscapedEscape = 0x01;  // B5 01 stands for B5

constexpr std::uint8_t kReadPage = 1;
constexpr std::uint8_t kWritePage = 2;
constexpr std::uint8_t kReadBlock = 3;
constexpr std::uint8_t kWriteBlock = 4;
constexpr std::uint8_t kIdentify = 5;

constexpr std::uint8_t kRefused = 0xFF;
constexpr std::uint8_t kIsPlayer = 0xFE;
constexpr std::uint8_t kIsMaster = 0xFD;

// Offsets in a frame.
constexpr std::size_t kStartAt = 0;
constexpr std::size_t kCommandAt = 1;
constexpr std::size_t kIndexAt = 2;
constexpr std::size_t kReplyPayloadAt = 3;

// Appends `bytes` to `out`, each 0xC0 and 0xB5 as its two-byte escape.
void appendStuffed(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes);
void appendStuffed(std::vector<std::uint8_t>& out, std::uint8_t byte);

// Decodes one stuffed byte at `pos`; advances pos. Empty when the bytes there are no valid
// encoding (a raw start byte, an escape at the end or followed by anything but 00/01).
std::optional<std::uint8_t> takeStuffed(std::span<const std::uint8_t> in, std::size_t& pos);

// The unstuffed payload length a request of this command carries (0 for reads and identify).
std::size_t requestPayloadLength(std::uint8_t command);
// The unstuffed payload length of the reply to this command.
std::size_t replyPayloadLength(std::uint8_t command);

}  // namespace kv::emu::wire
