/*
 * Byte stuffing and payload lengths for the serial frames. appendStuffed replaces each start or
 * escape byte with the escape byte and a code, so a start byte only ever marks a frame, and
 * takeStuffed reverses this one byte at a time.
 */
#include "wire.h"

namespace kv::emu::wire {

void appendStuffed(std::vector<std::uint8_t>& out, std::uint8_t byte) {
    if (byte == kStart) {
        out.push_back(kEscape);
        out.push_back(kEscapedStart);
    } else if (byte == kEscape) {
        out.push_back(kEscape);
        out.push_back(kEscapedEscape);
    } else {
        out.push_back(byte);
    }
}

void appendStuffed(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes)
        appendStuffed(out, b);
}

std::optional<std::uint8_t> takeStuffed(std::span<const std::uint8_t> in, std::size_t& pos) {
    // Fails without moving pos on a start byte, at the end of input, or on an escape followed by
    // nothing or by an unknown code.
    if (pos >= in.size() || in[pos] == kStart)
        return std::nullopt;
    if (in[pos] != kEscape)
        return in[pos++];
    if (pos + 1 >= in.size())
        return std::nullopt;
    const std::uint8_t code = in[pos + 1];
    if (code != kEscapedStart && code != kEscapedEscape)
        return std::nullopt;
    pos += 2;
    return code == kEscapedStart ? kStart : kEscape;
}

std::size_t requestPayloadLength(std::uint8_t command) {
    // Commands not listed carry no payload, so their frames end after the index.
    switch (command) {
        case kWritePage:
            return 64;
        case kWriteBlock:
            return 256;
        default:
            return 0;
    }
}

std::size_t replyPayloadLength(std::uint8_t command) {
    switch (command) {
        case kReadPage:
            return 64;
        case kReadBlock:
            return 256;
        default:
            return 0;
    }
}

}  // namespace kv::emu::wire
