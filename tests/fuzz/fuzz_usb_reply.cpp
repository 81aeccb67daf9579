// libFuzzer target for the frame codec. The first bytes of an input choose the request that was
// sent (command, index, payload length, whether a destination is given); the rest is the reply.
// Checks: the decoder returns only its own codes, never writes outside or beside its
// destination, leaves it untouched unless the result is Good; and a request built from the reply's
// bytes decodes back to those bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "link/usb_frame.h"

namespace {

constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kLengths[] = {0, 64, 256};

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void decodeOnce(std::span<const std::uint8_t> reply, std::uint8_t command, std::uint8_t index,
                std::size_t length, bool withDestination) {
    // Guard bytes on both sides catch a write beside the destination.
    std::array<std::uint8_t, 256 + 32> storage;
    storage.fill(kGuard);
    std::span<std::uint8_t> destination(storage.data() + 16, length);
    const ReadResult result = decodeUsbReply(
        reply, command, index, length, withDestination ? std::optional(destination) : std::nullopt);
    check(result == ReadResult::Good || result == ReadResult::Refused ||
          result == ReadResult::BadHeader || result == ReadResult::BadLength ||
          result == ReadResult::Master || result == ReadResult::Player);
    for (std::size_t i = 0; i < storage.size(); ++i) {
        const bool inside = i >= 16 && i < 16 + length;
        if (!inside || result != ReadResult::Good || !withDestination) {
            check(storage[i] == kGuard);
        }
    }
    if (result == ReadResult::Good && withDestination && index != FRAME_START &&
        index != FRAME_ESCAPE) {
        // A good reply's payload, built again into a frame, decodes to the same bytes (a
        // stuffed index would not echo as the raw byte, so those are left out).
        UsbFrame frame;
        check(buildUsbRequest(frame, command, index, destination));
        std::array<std::uint8_t, 256> again{};
        check(decodeUsbReply(std::span(frame.bytes).first(frame.length), command, index, length,
                             std::span(again).first(length)) == ReadResult::Good);
        check(std::memcmp(again.data(), destination.data(), length) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::uint8_t command = data[0];
    const std::uint8_t index = data[1];
    const std::size_t length = kLengths[(data[2] & 0x7F) % 3];
    const bool withDestination = (data[2] & 0x80) != 0;
    const std::span<const std::uint8_t> reply(data + 3, size - 3);
    decodeOnce(reply, command, index, length, withDestination);

    // Round trip: the reply's bytes as the payload of a request, for an index and command
    // the decoder can echo (the reply codes and the stuffed indices cannot be).
    const std::size_t payloadLength = reply.size() < 256 ? reply.size() : 256;
    const std::uint8_t echoCommand = static_cast<std::uint8_t>(1 + command % 5);
    const std::uint8_t echoIndex = static_cast<std::uint8_t>(index & 0x7F);
    UsbFrame frame;
    check(buildUsbRequest(frame, echoCommand, echoIndex, reply.first(payloadLength)));
    check(frame.length >= 3 + payloadLength && frame.length <= 3 + 2 * payloadLength);
    std::array<std::uint8_t, 256> back{};
    check(decodeUsbReply(std::span(frame.bytes).first(frame.length), echoCommand, echoIndex,
                         payloadLength, std::span(back).first(payloadLength)) == ReadResult::Good);
    check(std::memcmp(back.data(), reply.data(), payloadLength) == 0);
    return 0;
}
