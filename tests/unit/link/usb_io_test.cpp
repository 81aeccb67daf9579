// openUsb, scriviUsb and leggiUsb over a scripted device.
#include <gtest/gtest.h>

#include <vector>

#include "fake_device.h"
#include "link/usb_frame.h"
#include "link/usb_io.h"
#include "link/usb_state.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the order given, so expected frames can be written as a header piece followed
// by a payload piece.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

Bytes repeat(std::size_t n, std::uint8_t value) {
    return Bytes(n, value);
}

// 0, 1, 2 ... with the two special values placed where stuffing must happen.
Bytes samplePayload(std::size_t n) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // i·7+3 cut to 8 bits gives bytes that differ from their neighbours; for example, i = 2
        // gives 17.
        out[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    // n must be at least 2. Index 1 takes FRAME_START and index n−1 takes FRAME_ESCAPE, both raw,
    // so stuffing has to expand both.
    out[1] = FRAME_START;
    out[n - 1] = FRAME_ESCAPE;
    return out;
}

// Reference stuffing written out in the test: FRAME_START becomes B5 00, FRAME_ESCAPE becomes B5
// 01, and every other byte passes unchanged. These are the pairs that the frame tests show
// unstuffUsbPayload decoding.
Bytes stuff(const Bytes& plain) {
    Bytes out;
    for (std::uint8_t b : plain) {
        if (b == FRAME_START) {
            out.insert(out.end(), {0xB5, 0x00});
        } else if (b == FRAME_ESCAPE) {
            out.insert(out.end(), {0xB5, 0x01});
        } else {
            out.push_back(b);
        }
    }
    return out;
}

// The device and opener are members, so they exist before SetUp calls openUsb. Clearing the call
// log afterwards leaves each test only the driver calls it causes itself.
class UsbIoTest : public testing::Test {
  protected:
    void SetUp() override {
        resetLinkState();
        ASSERT_EQ(openUsb(), OpenResult::Opened);
        device->calls.clear();
    }
    void TearDown() override {
        // The handle is closed only when one is open, then the link state is reset so the next
        // test starts from nothing.
        if (UsbHandle != 0) {
            FT_Close(UsbHandle);
        }
        resetLinkState();
    }

    std::shared_ptr<FakeDeviceState> device = std::make_shared<FakeDeviceState>();
    FakeDeviceOpener opener{device};
};

// ---- requests

struct RequestCase {
    const char* name;
    // Block size in bytes. The block addressed starts at length·index in the image.
    int length;
    int imageSize;  // 0: no image
    std::uint8_t command;
    int index;
    Bytes image;     // the image's bytes from offset length·index (the rest is 0x11)
    Bytes expected;  // the frame written
};

// Each row builds an image of imageSize bytes of 0x11, places its bytes at length·index and checks
// the single frame written. 64 C0 bytes stuff to 128, plus the 3-byte header, giving 131. 256 B5
// bytes give 512 + 3 = 515. Block 127 of a 32768-byte image starts at 32512, and 0x5A needs no
// stuffing, so that frame is 259 bytes.
TEST_F(UsbIoTest, RequestFrames) {
    const Bytes sample = samplePayload(64);
    const RequestCase cases[] = {
        {"identify", 0, 0, CMD_IDENTIFY, 0, {}, {0xC0, 0x05, 0x00}},
        {"read page 1", 0, 0, CMD_READ_BLOCK, 1, {}, {0xC0, 0x01, 0x01}},
        {"read block 117", 0, 0, CMD_READ_LARGE, 0x75, {}, {0xC0, 0x03, 0x75}},
        {"index C0 takes two bytes", 0, 0, CMD_READ_LARGE, 0xC0, {}, {0xC0, 0x03, 0xB5, 0x00}},
        {"index B5 takes two bytes", 0, 0, CMD_READ_LARGE, 0xB5, {}, {0xC0, 0x03, 0xB5, 0x01}},
        {"image with length 0 sends no payload",
         0,
         128,
         CMD_WRITE_BLOCK,
         0,
         {},
         {0xC0, 0x02, 0x00}},
        {"no image sends no payload", 64, 0, CMD_WRITE_BLOCK, 0, {}, {0xC0, 0x02, 0x00}},
        {"page 1 sends bytes 64..127, stuffed", 64, 128, CMD_WRITE_BLOCK, 1, sample,
         concat({{0xC0, 0x02, 0x01}, stuff(sample)})},
        {"64 bytes of C0: 131 bytes", 64, 64, CMD_WRITE_BLOCK, 0, repeat(64, 0xC0),
         concat({{0xC0, 0x02, 0x00}, stuff(repeat(64, 0xC0))})},
        {"256 bytes of B5: 515 bytes", 256, 256, CMD_WRITE_LARGE, 0, repeat(256, 0xB5),
         concat({{0xC0, 0x04, 0x00}, stuff(repeat(256, 0xB5))})},
        {"block 127 of the configuration", 256, 32768, CMD_WRITE_LARGE, 127, repeat(256, 0x5A),
         concat({{0xC0, 0x04, 0x7F}, repeat(256, 0x5A)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image(static_cast<std::size_t>(c.imageSize), 0x11);
        // For "page 1", length 64 and index 1 put the sample at bytes 64..127 of the 128-byte
        // image.
        std::copy(c.image.begin(), c.image.end(), image.begin() + c.length * c.index);
        device->writes.clear();
        ASSERT_EQ(scriviUsb(c.length, image, c.command, c.index), WriteResult::Sent);
        ASSERT_EQ(device->writes.size(), 1u) << "one driver write per request";
        EXPECT_EQ(device->writes[0], c.expected);
    }
}

// The longest frames each block size can produce, with every payload byte doubled: 3 + 2·64 = 131
// and 3 + 2·256 = 515.
TEST_F(UsbIoTest, LongestRequests) {
    const Bytes allStart(64, FRAME_START);
    const Bytes allEscape(256, FRAME_ESCAPE);
    ASSERT_EQ(scriviUsb(64, allStart, CMD_WRITE_BLOCK, 0), WriteResult::Sent);
    ASSERT_EQ(scriviUsb(256, allEscape, CMD_WRITE_LARGE, 0), WriteResult::Sent);
    ASSERT_EQ(device->writes.size(), 2u);
    EXPECT_EQ(device->writes[0].size(), 131u);
    EXPECT_EQ(device->writes[1].size(), 515u);
}

TEST_F(UsbIoTest, IndicesInUseAreOneByte) {
    // Both special values lie above 127 (0xB5 is 181, 0xC0 is 192), so each index from 0 to 127
    // goes out as one raw byte.
    for (int index = 0; index <= 127; ++index) {
        device->writes.clear();
        ASSERT_EQ(scriviUsb(0, {}, CMD_READ_LARGE, index), WriteResult::Sent);
        EXPECT_EQ(device->writes.at(0), (Bytes{0xC0, 0x03, static_cast<std::uint8_t>(index)}));
    }
}

TEST_F(UsbIoTest, WriteResults) {
    const Bytes page(128, 0x22);
    // A driver write one byte short of the frame gives ShortWrite, and a failing write status
    // gives DriverError. Each setting is restored before the next check.
    device->writeShortBy = 1;
    EXPECT_EQ(scriviUsb(64, page, CMD_WRITE_BLOCK, 0), WriteResult::ShortWrite) << "short write";
    device->writeShortBy = 0;
    device->writeResult = FT_IO_ERROR;
    EXPECT_EQ(scriviUsb(64, page, CMD_WRITE_BLOCK, 0), WriteResult::DriverError) << "driver error";
    device->writeResult = FT_OK;

    // A block outside the image is the caller's fault: nothing is read or written.
    device->calls.clear();
    // With 64-byte blocks, the 128-byte page holds indices 0 and 1 only, so 2 and −1 fall outside
    // it. One 256-byte block is larger than the whole image. The empty call list shows all three
    // are refused before the driver is touched.
    EXPECT_EQ(scriviUsb(64, page, CMD_WRITE_BLOCK, 2), WriteResult::DriverError);
    EXPECT_EQ(scriviUsb(64, page, CMD_WRITE_BLOCK, -1), WriteResult::DriverError);
    EXPECT_EQ(scriviUsb(256, page, CMD_WRITE_LARGE, 0), WriteResult::DriverError);
    EXPECT_TRUE(device->calls.empty());
}

// ---- replies

struct ReplyCase {
    const char* name;
    int length;
    int imageSize;  // 0: no image
    std::uint8_t command;
    int index;
    // Bytes the fake device hands to reads, queued before the call.
    Bytes queued;
    ReadResult expected;
    Bytes payload;           // on Good with an image: the bytes expected at length·index
    std::size_t leftQueued;  // bytes still queued afterwards
};

// The byte after C0 alone decides Refused (FF), Master (FD) or Player (FE), whatever the command,
// index or following bytes. The rows put the largest reply that is read at 2·length + 4 bytes: 4
// for length 0, and 132 for a 64-byte page, whose trailing lone B5 is dropped by unstuffing. One
// byte more leaves the whole reply queued and gives DriverError. Payload checks count unstuffed
// bytes, so an unknown escape pair vanishes, while a raw C0 01 appended after a page makes 66
// bytes and BadLength.
TEST_F(UsbIoTest, ReplyClassification) {
    const Bytes sample = samplePayload(64);
    const Bytes block = samplePayload(256);
    const Bytes pageAck = {0xC0, 0x02, 0x01};
    const Bytes page1 = concat({{0xC0, 0x01, 0x01}, stuff(sample)});
    const ReplyCase cases[] = {
        {"nothing queued", 64, 128, CMD_READ_BLOCK, 0, {}, ReadResult::NothingReceived, {}, 0},
        {"refused, two bytes",
         64,
         128,
         CMD_READ_BLOCK,
         0,
         {0xC0, 0xFF},
         ReadResult::Refused,
         {},
         0},
        {"refused whatever follows and whatever was sent",
         0,
         0,
         CMD_WRITE_BLOCK,
         1,
         {0xC0, 0xFF, 0x07, 0x99},
         ReadResult::Refused,
         {},
         0},
        {"master, two bytes", 0, 0, CMD_IDENTIFY, 0, {0xC0, 0xFD}, ReadResult::Master, {}, 0},
        {"player, two bytes", 0, 0, CMD_IDENTIFY, 0, {0xC0, 0xFE}, ReadResult::Player, {}, 0},
        {"master with its index byte",
         0,
         0,
         CMD_IDENTIFY,
         0,
         {0xC0, 0xFD, 0x00},
         ReadResult::Master,
         {},
         0},
        {"master code even to a status read",
         64,
         128,
         CMD_READ_BLOCK,
         0,
         {0xC0, 0xFD, 0x33},
         ReadResult::Master,
         {},
         0},
        {"one byte", 0, 0, CMD_WRITE_BLOCK, 1, {0xC0}, ReadResult::BadHeader, {}, 0},
        {"wrong start byte",
         0,
         0,
         CMD_WRITE_BLOCK,
         1,
         {0xC1, 0x02, 0x01},
         ReadResult::BadHeader,
         {},
         0},
        {"wrong start byte before a refusal",
         0,
         0,
         CMD_WRITE_BLOCK,
         1,
         {0x00, 0xFF},
         ReadResult::BadHeader,
         {},
         0},
        {"echo only, no index",
         0,
         0,
         CMD_WRITE_BLOCK,
         0,
         {0xC0, 0x02},
         ReadResult::BadHeader,
         {},
         0},
        {"wrong echo", 0, 0, CMD_WRITE_BLOCK, 1, {0xC0, 0x04, 0x01}, ReadResult::BadHeader, {}, 0},
        {"wrong index", 0, 0, CMD_WRITE_BLOCK, 1, {0xC0, 0x02, 0x00}, ReadResult::BadHeader, {}, 0},
        {"page 1 acknowledged", 0, 0, CMD_WRITE_BLOCK, 1, pageAck, ReadResult::Good, {}, 0},
        {"acknowledgement with one extra byte",
         0,
         0,
         CMD_WRITE_BLOCK,
         1,
         concat({pageAck, {0xC0}}),
         ReadResult::Good,
         {},
         0},
        {"acknowledgement with two extra bytes stays queued",
         0,
         0,
         CMD_WRITE_BLOCK,
         1,
         concat({pageAck, {0x00, 0x00}}),
         ReadResult::DriverError,
         {},
         5},
        {"page 1 read, some bytes stuffed", 64, 128, CMD_READ_BLOCK, 1, page1, ReadResult::Good,
         sample, 0},
        {"page of all C0: 131 bytes", 64, 128, CMD_READ_BLOCK, 0,
         concat({{0xC0, 0x01, 0x00}, stuff(repeat(64, 0xC0))}), ReadResult::Good, repeat(64, 0xC0),
         0},
        {"page of all C0 and a lone escape: 132 bytes", 64, 128, CMD_READ_BLOCK, 0,
         concat({{0xC0, 0x01, 0x00}, stuff(repeat(64, 0xC0)), {0xB5}}), ReadResult::Good,
         repeat(64, 0xC0), 0},
        {"133 bytes for a page stay queued",
         64,
         128,
         CMD_READ_BLOCK,
         0,
         concat({{0xC0, 0x01, 0x00}, stuff(repeat(64, 0xC0)), {0xB5, 0x07}}),
         ReadResult::DriverError,
         {},
         133},
        {"unknown escape dropped inside a page", 64, 128, CMD_READ_BLOCK, 1,
         concat({{0xC0, 0x01, 0x01, 0xB5, 0x07}, stuff(sample)}), ReadResult::Good, sample, 0},
        {"63 payload bytes",
         64,
         128,
         CMD_READ_BLOCK,
         1,
         concat({{0xC0, 0x01, 0x01}, Bytes(sample.begin(), sample.end() - 1)}),
         ReadResult::BadLength,
         {},
         0},
        {"65 payload bytes",
         64,
         128,
         CMD_READ_BLOCK,
         1,
         concat({page1, {0x01}}),
         ReadResult::BadLength,
         {},
         0},
        {"header only for a page",
         64,
         128,
         CMD_READ_BLOCK,
         1,
         {0xC0, 0x01, 0x01},
         ReadResult::BadLength,
         {},
         0},
        {"no image: payload not examined",
         0,
         0,
         CMD_IDENTIFY,
         0,
         {0xC0, 0x05, 0x00, 0xB5},
         ReadResult::Good,
         {},
         0},
        {"configuration block 117", 256, 32768, CMD_READ_LARGE, 0x75,
         concat({{0xC0, 0x03, 0x75}, stuff(block)}), ReadResult::Good, block, 0},
        {"the start of another frame after a page",
         64,
         128,
         CMD_READ_BLOCK,
         0,
         concat({{0xC0, 0x01, 0x00}, stuff(sample), {0xC0, 0x01}}),
         ReadResult::BadLength,
         {},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty receive queue holding only its own bytes.
        device->rx.clear();
        device->queue(c.queued);
        // 0xEE fills the image so any write outside the expected block shows up in the comparison
        // below.
        Bytes image(static_cast<std::size_t>(c.imageSize), 0xEE);
        const Bytes before = image;

        EXPECT_EQ(leggiUsb(c.length, image, c.command, c.index), c.expected);

        EXPECT_EQ(device->rx.size(), c.leftQueued);
        Bytes expectedImage = before;
        // Only a Good result writes, and only at length·index. Every other outcome must leave the
        // copy taken before the call.
        if (c.expected == ReadResult::Good) {
            std::copy(c.payload.begin(), c.payload.end(),
                      expectedImage.begin() + c.length * c.index);
        }
        EXPECT_EQ(image, expectedImage) << "the image changes only on Good, and only its block";
    }
}

TEST_F(UsbIoTest, ReplyDriverFailures) {
    const Bytes reply = {0xC0, 0x02, 0x00};
    Bytes image(64, 0xEE);
    struct Case {
        const char* name;
        // Pointer to the fake's field to change, so one table drives the status, read and
        // short-read failures through the same loop.
        std::uint32_t FakeDeviceState::*field;
        std::uint32_t value;
        ReadResult expected;
    };
    const Case cases[] = {
        {"status fails", &FakeDeviceState::statusResult, FT_IO_ERROR, ReadResult::DriverError},
        {"read fails", &FakeDeviceState::readResult, FT_IO_ERROR, ReadResult::DriverError},
        {"read comes up short", &FakeDeviceState::readShortBy, 1, ReadResult::ShortRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->rx.clear();
        device->queue(reply);
        (*device).*c.field = c.value;
        // The queued C0 02 00 matches CMD_WRITE_BLOCK with index 0, so the outcome comes only from
        // the driver result set in this row.
        EXPECT_EQ(leggiUsb(0, {}, CMD_WRITE_BLOCK, 0), c.expected);
        (*device).*c.field = 0;
    }

    // The one read asks for exactly what is queued, never more.
    device->rx.clear();
    device->queue(reply);
    device->calls.clear();
    EXPECT_EQ(leggiUsb(0, {}, CMD_WRITE_BLOCK, 0), ReadResult::Good);
    EXPECT_EQ(device->calls, (std::vector<std::string>{"status", "read 3"}));
}

// The reply for block 2 is queued, yet none of the three out-of-range requests reads it: there are
// no driver calls, the image is untouched, and all 67 bytes (3 + 64) stay queued.
TEST_F(UsbIoTest, ReplyForABlockOutsideTheImageIsRefusedUnread) {
    Bytes image(128, 0xEE);
    const Bytes reply = concat({{0xC0, 0x01, 0x02}, repeat(64, 0x01)});
    device->queue(reply);
    device->calls.clear();
    EXPECT_EQ(leggiUsb(64, image, CMD_READ_BLOCK, 2), ReadResult::DriverError);
    EXPECT_EQ(leggiUsb(64, image, CMD_READ_BLOCK, -1), ReadResult::DriverError);
    EXPECT_EQ(leggiUsb(256, image, CMD_READ_LARGE, 0), ReadResult::DriverError);
    EXPECT_TRUE(device->calls.empty());
    EXPECT_EQ(image, Bytes(128, 0xEE));
    EXPECT_EQ(device->rx.size(), reply.size());
}

// ---- open

TEST(UsbOpenTest, OpenSequence) {
    auto device = std::make_shared<FakeDeviceState>();
    FakeDeviceOpener opener(device);
    // The handle and timeouts are zeroed first, so the values checked below can only have come
    // from openUsb.
    UsbHandle = 0;
    UsbReadTimeout = UsbWriteTimeout = 0;
    device->queue({0x01, 0x02});  // left over from before: the open empties the queues

    // The open runs reset, timeouts of 300 for read and write, purge 3 and latency 1, in that
    // order. Afterwards the two stale bytes are gone.
    ASSERT_EQ(openUsb(), OpenResult::Opened);
    EXPECT_NE(UsbHandle, 0u);
    EXPECT_EQ(UsbReadTimeout, 300u);
    EXPECT_EQ(UsbWriteTimeout, 300u);
    EXPECT_EQ(device->calls,
              (std::vector<std::string>{"reset", "timeouts 300 300", "purge 3", "latency 1"}));
    EXPECT_TRUE(device->rx.empty());
    // These tests run without the fixture's TearDown, so each one closes its own handle and zeroes
    // it.
    FT_Close(UsbHandle);
    UsbHandle = 0;
}

TEST(UsbOpenTest, FailuresAfterTheResetAreNotTested) {
    auto device = std::make_shared<FakeDeviceState>();
    FakeDeviceOpener opener(device);
    // All three steps after the reset fail, yet the open still reports Opened with a handle,
    // because only the reset's result decides.
    device->timeoutsResult = device->purgeResult = device->latencyResult = FT_IO_ERROR;
    UsbHandle = 0;
    EXPECT_EQ(openUsb(), OpenResult::Opened);
    EXPECT_NE(UsbHandle, 0u);
    FT_Close(UsbHandle);
    UsbHandle = 0;
}

TEST(UsbOpenTest, FailedResetClosesTheDevice) {
    auto device = std::make_shared<FakeDeviceState>();
    FakeDeviceOpener opener(device);
    // A failed reset gives Failed, closes the device, leaves the handle at 0 and stops before any
    // further driver call.
    device->resetResult = FT_IO_ERROR;
    UsbHandle = 0;
    EXPECT_EQ(openUsb(), OpenResult::Failed);
    EXPECT_EQ(UsbHandle, 0u);
    EXPECT_TRUE(device->closed);
    EXPECT_EQ(device->calls, (std::vector<std::string>{"reset"}));
}

TEST(UsbOpenTest, NoDeviceLeavesTheHandleAsItWas) {
    auto device = std::make_shared<FakeDeviceState>();
    FakeDeviceOpener opener(device);
    device->present = false;
    // 77 is a nonzero marker: with no device present, openUsb returns Failed and leaves the handle
    // as it was. It is zeroed afterwards so later tests do not inherit it.
    UsbHandle = 77;
    EXPECT_EQ(openUsb(), OpenResult::Failed);
    EXPECT_EQ(UsbHandle, 77u);
    UsbHandle = 0;
}

}  // namespace
