// The frame codec. Free of Qt and of the device layer, so that the fuzz target builds it alone.
#include "link/usb_frame.h"

#include <algorithm>

namespace {

// Appends `value` stuffed at `at`; returns the new end, or 0 when it does not fit.
std::size_t putStuffed(UsbFrame& frame, std::size_t at, std::uint8_t value) {
    const bool escaped = value == FRAME_START || value == FRAME_ESCAPE;
    if (at + (escaped ? 2 : 1) > frame.bytes.size()) {
        return 0;
    }
    if (!escaped) {
        frame.bytes[at] = value;
        return at + 1;
    }
    frame.bytes[at] = FRAME_ESCAPE;
    frame.bytes[at + 1] = value == FRAME_START ? kStuffedStart : kStuffedEscape;
    return at + 2;
}

}  // namespace

bool buildUsbRequest(UsbFrame& frame, std::uint8_t command, std::uint8_t index,
                     std::span<const std::uint8_t> payload) {
    frame.length = 0;
    frame.bytes[0] = FRAME_START;
    frame.bytes[kFrameCommandOffset] = command;
    std::size_t at = putStuffed(frame, kFrameIndexOffset, index);
    for (std::uint8_t value : payload) {
        if (at == 0) {
            break;
        }
        at = putStuffed(frame, at, value);
    }
    if (at == 0) {
        return false;
    }
    frame.length = at;
    return true;
}

std::size_t unstuffUsbPayload(std::span<const std::uint8_t> stuffed, std::span<std::uint8_t> out) {
    std::size_t produced = 0;
    for (std::size_t i = 0; i < stuffed.size(); ++i) {
        std::uint8_t value = stuffed[i];
        if (value == FRAME_ESCAPE) {
            if (i + 1 == stuffed.size()) {
                break;  // a lone escape at the end is dropped
            }
            const std::uint8_t code = stuffed[++i];
            if (code == kStuffedStart) {
                value = FRAME_START;
            } else if (code == kStuffedEscape) {
                value = FRAME_ESCAPE;
            } else {
                continue;  // an unknown escape drops both bytes
            }
        }
        if (produced < out.size()) {
            out[produced] = value;
        }
        ++produced;
    }
    return produced;
}

ReadResult decodeUsbReply(std::span<const std::uint8_t> reply, std::uint8_t command,
                          std::uint8_t index, std::size_t length,
                          std::optional<std::span<std::uint8_t>> destination) {
    if (destination && destination->size() != length) {
        return ReadResult::DriverError;
    }
    if (reply.empty() || reply[0] != FRAME_START || reply.size() == 1) {
        return ReadResult::BadHeader;
    }
    // The reply codes are read before the echo: they stand whatever was sent.
    const std::uint8_t code = reply[kFrameCommandOffset];
    if (code == REPLY_NAK) {
        return ReadResult::Refused;
    }
    if (code == REPLY_MASTER) {
        return ReadResult::Master;
    }
    if (code == REPLY_PLAYER) {
        return ReadResult::Player;
    }
    if (reply.size() == 2 || code != command) {
        return ReadResult::BadHeader;
    }
    if (reply[kFrameIndexOffset] != index) {
        return ReadResult::BadHeader;
    }
    if (!destination) {
        return length == 0 ? ReadResult::Good : ReadResult::BadLength;
    }
    // Unpack into a scratch buffer first: the destination changes only on a good reply.
    std::array<std::uint8_t, kUsbFrameBufferSize> scratch{};
    if (length > scratch.size()) {
        return ReadResult::BadLength;  // no reply that fits the read buffer can carry it
    }
    const std::size_t produced =
        unstuffUsbPayload(reply.subspan(kReplyPayloadOffset), std::span(scratch).first(length));
    if (produced != length) {
        return ReadResult::BadLength;
    }
    std::copy_n(scratch.begin(), length, destination->begin());
    return ReadResult::Good;
}
