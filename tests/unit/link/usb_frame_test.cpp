// The frame codec on its own: unstuffing rules, frames that do not fit, and the round trip of
// every byte value through a request and back.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "link/usb_frame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One table row: a name for the trace, the stuffed input, and the plain bytes that unstuffing must
// give.
struct UnstuffCase {
    const char* name;
    Bytes stuffed;
    Bytes expected;
};

TEST(UsbFrameCodec, UnstuffsEscapesAndDropsBadOnes) {
    const UnstuffCase cases[] = {
        {"plain bytes pass", {0x01, 0x7F, 0xFF}, {0x01, 0x7F, 0xFF}},
        {"B5 00 is C0", {0xB5, 0x00}, {0xC0}},
        {"B5 01 is B5", {0xB5, 0x01}, {0xB5}},
        {"B5 with another byte drops both", {0x11, 0xB5, 0x02, 0x22}, {0x11, 0x22}},
        {"B5 B5 drops both, the second is not an escape", {0xB5, 0xB5, 0x01}, {0x01}},
        {"a final lone B5 is dropped", {0x33, 0xB5}, {0x33}},
        {"a raw C0 inside the payload is taken as it is", {0xC0, 0x44}, {0xC0, 0x44}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four spare 0xEE bytes past the expected length act as a sentinel, so out[produced] can
        // always be read and any write beyond the produced count shows up.
        Bytes out(c.expected.size() + 4, 0xEE);
        const std::size_t produced = unstuffUsbPayload(c.stuffed, out);
        ASSERT_EQ(produced, c.expected.size());
        EXPECT_EQ(Bytes(out.begin(), out.begin() + produced), c.expected);
        EXPECT_EQ(out[produced], 0xEE) << "wrote past what it produced";
    }
}

// Ten bytes that need no unstuffing go into a 4-byte view of 6-byte storage. The return is 10, the
// full unstuffed length, while bytes 4 and 5 keep 0xEE, so the count can exceed the span without
// anything being written past it.
TEST(UsbFrameCodec, UnstuffCountsBeyondTheOutputWithoutWritingThere) {
    const Bytes stuffed(10, 0x42);
    Bytes storage(6, 0xEE);
    const std::size_t produced = unstuffUsbPayload(stuffed, std::span(storage).first(4));
    EXPECT_EQ(produced, 10u);
    EXPECT_EQ(storage, (Bytes{0x42, 0x42, 0x42, 0x42, 0xEE, 0xEE}));
}

TEST(UsbFrameCodec, RequestThatWouldOverflowTheBufferIsRefused) {
    UsbFrame frame;
    // 2 + 1 + 2·299 = 601 bytes: one more than the buffer.
    const Bytes tooLong(299, FRAME_START);
    EXPECT_FALSE(buildUsbRequest(frame, CMD_WRITE_LARGE, 0, tooLong));
    // A refused request leaves a length of 0 in the frame.
    EXPECT_EQ(frame.length, 0u);
    // 2 + 1 + 2·298 = 599 bytes still fits.
    const Bytes longest(298, FRAME_START);
    EXPECT_TRUE(buildUsbRequest(frame, CMD_WRITE_LARGE, 0, longest));
    EXPECT_EQ(frame.length, 599u);
}

// A request and a reply share their layout, so a built request decodes as the reply it mirrors.
TEST(UsbFrameCodec, EveryByteValueSurvivesTheRoundTrip) {
    Bytes payload(256);
    std::iota(payload.begin(), payload.end(), 0);
    // Windows of 64 and 256 bytes over 0..255, starting at 0, 37, … 222 and wrapping modulo 256.
    // Each 256-byte window holds every value, C0 and B5 included.
    for (std::size_t length : {std::size_t{64}, std::size_t{256}}) {
        for (std::size_t start = 0; start < 256; start += 37) {
            SCOPED_TRACE(testing::Message() << "length " << length << " start " << start);
            Bytes sent(length);
            for (std::size_t i = 0; i < length; ++i) {
                sent[i] = payload[(start + i) % 256];
            }
            UsbFrame frame;
            ASSERT_TRUE(buildUsbRequest(frame, CMD_READ_LARGE, 0x75, sent));
            Bytes got(length, 0);
            // Only the frame.length bytes actually built are decoded, with the same command and
            // index the request was built with.
            EXPECT_EQ(decodeUsbReply(std::span(frame.bytes).first(frame.length), CMD_READ_LARGE,
                                     0x75, length, std::span(got)),
                      ReadResult::Good);
            EXPECT_EQ(got, sent);
        }
    }
}

TEST(UsbFrameCodec, DestinationOfTheWrongSizeIsRefusedUntouched) {
    // Header C0 01 00 and two payload bytes match the expected length 2, but the 3-byte
    // destination does not, so DriverError comes back and nothing is written.
    const Bytes reply = {0xC0, 0x01, 0x00, 0x01, 0x02};
    Bytes destination(3, 0xEE);
    EXPECT_EQ(decodeUsbReply(reply, CMD_READ_BLOCK, 0, 2, std::span(destination)),
              ReadResult::DriverError);
    EXPECT_EQ(destination, Bytes(3, 0xEE));
}

}  // namespace
