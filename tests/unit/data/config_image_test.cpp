/*
 * Checks the fixed byte layout of the configuration image and the helpers that read and write
 * inside it. Record views are spans into one byte array, so the layout cases turn each view back
 * into an offset and a size and compare them with hand-worked ends. The mask cases use a bare
 * 64-byte record to find where a master's five-byte zone mask and one zone's bit land. The timer
 * case checks the multi-byte fields and the flags byte. The death cases show that every index
 * helper stops on an index past its range.
 */
#include "data/config_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Span {
    std::size_t first;
    std::size_t size;
};

// Works for any view with data() and size(): its first byte is the distance of its data pointer
// from the image's first byte.
template <class S>
Span where(const TConfigImage& image, S view) {
    return {static_cast<std::size_t>(view.data() - image.bytes.data()), view.size()};
}

// Every record kind at its first and last index, with its first and last byte in the image.
TEST(ConfigImageLayout, RecordsLieAtTheirFixedOffsets) {
    const TConfigImage image;
    struct Row {
        std::string name;
        Span got;
        std::size_t first;
        std::size_t last;
    };
    // Ends follow from the record sizes: keys are 32 bytes, 39 to a unit, so key (15, 38) begins
    // at (15 * 39 + 38) * 32 = 0x4DE0. Out events are 64 bytes from 0x5DE0, so event 63 begins at
    // 0x5DE0 + 62 * 64 = 0x6D60. Message and timer events are 1-based.
    const std::vector<Row> rows = {
        {"key (0, 0)", where(image, image.keyRecord(0, 0)), 0x0000, 0x001F},
        {"key (1, 0)", where(image, image.keyRecord(1, 0)), 39 * 32, 39 * 32 + 31},
        {"key (15, 38)", where(image, image.keyRecord(15, 38)), 0x4DE0, 0x4DFF},
        {"message event 1", where(image, image.msgEvent(1)), 0x4E00, 0x4E1F},
        {"message event 127", where(image, image.msgEvent(127)), 0x5DC0, 0x5DDF},
        {"out event 1", where(image, image.outEvent(1)), 0x5DE0, 0x5E1F},
        {"out event 63", where(image, image.outEvent(63)), 0x6D60, 0x6D9F},
        {"reset", where(image, image.resetEvent()), 0x6DA0, 0x6DBF},
        {"timer event 1", where(image, image.timerEvent(1)), 0x6DC0, 0x6DDF},
        {"timer event 127", where(image, image.timerEvent(127)), 0x7D80, 0x7D9F},
        {"VOX1", where(image, image.voxRecord(0)), 0x7DA0, 0x7DBF},
        {"VOX2", where(image, image.voxRecord(1)), 0x7DC0, 0x7DDF},
        {"block 0", where(image, image.block(0)), 0x0000, 0x00FF},
        {"block 127", where(image, image.block(127)), 0x7F00, 0x7FFF},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got.first, row.first);
        EXPECT_EQ(row.got.first + row.got.size - 1, row.last);
    }
    // The reset record lies where a 64th out event would begin.
    EXPECT_EQ(resetEventOffset(), outEventOffset(63) + kOutEventSize);
    // I/O lines: the card at address 5 has lines 30..35, the last byte of the I/O logic 0x7F63.
    EXPECT_EQ(ioLogicOffset(0), 0x7F40u);
    EXPECT_EQ(ioLogicOffset(6 * 5), 0x7F40u + 30);
    EXPECT_EQ(ioLogicOffset(35), 0x7F63u);
    EXPECT_EQ(ConfigOffset::reservedMiddle, 0x7DE0u);
    EXPECT_EQ(ConfigOffset::reservedEnd, 0x7F64u);
}

TEST(ConfigImageLayout, ViewsWriteIntoTheImage) {
    TConfigImage image;
    // KeyField::outEvent must be the key record's last byte, since it lands on 0x4DFF, the last
    // byte of key (15, 38).
    image.keyRecord(15, 38)[KeyField::outEvent] = 0x41;
    image.outEvent(63)[63] = 0x42;
    image.ioLogic(35) = 0x43;
    EXPECT_EQ(image.bytes[0x4DFF], 0x41);
    EXPECT_EQ(image.bytes[0x6D9F], 0x42);
    EXPECT_EQ(image.bytes[0x7F63], 0x43);
    // The neighbouring records stay zero, so none of the writes above ran past its own record.
    EXPECT_EQ(image.resetEvent()[0], 0);
    EXPECT_EQ(image.msgEvent(1)[0], 0);
}

// Setting one zone or line sets exactly one bit of the record, at the documented place.
TEST(ZoneMask, BitPositionsInRecords) {
    struct Row {
        std::string name;
        int master;
        int bit;
        std::size_t field;
        std::size_t byte;
        int bitInByte;
    };
    // Each master's mask takes five bytes, and zone n is bit n - 1. Zone 13 of master 3 is at byte
    // 3 * 5 + 12 / 8 = 16, bit 12 % 8 = 4. The out-event state field begins at byte 0 and the
    // affected field at byte 32, as 34 = 32 + 16 / 8 shows.
    const std::vector<Row> rows = {
        {"zone 1 of master 0", 0, 0, 0, 0, 0},
        {"zone 13 of master 3", 3, 12, 0, 16, 4},
        {"zone 36 of master 5", 5, 35, 0, 29, 3},
        {"output 17 of master 0, state", 0, 16, OutEventField::state, 2, 0},
        {"output 17 of master 0, affected", 0, 16, OutEventField::affected, 34, 0},
        {"output 36 of master 5, affected", 5, 35, OutEventField::affected, 61, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::array<std::uint8_t, kOutEventSize> record{};
        const std::span<std::uint8_t, kOutEventSize> rec(record);
        maskAssign(recordMask(rec, row.master, row.field), row.bit, true);
        for (std::size_t i = 0; i < record.size(); ++i) {
            const std::uint8_t want = i == row.byte ? (1u << row.bitInByte) : 0;
            ASSERT_EQ(record[i], want) << "byte " << i;
        }
        EXPECT_TRUE(maskTest(recordMask(rec, row.master, row.field), row.bit));
        maskAssign(recordMask(rec, row.master, row.field), row.bit, false);
        // Clearing the bit returns the whole record to zero, so assigning false touches nothing
        // else.
        EXPECT_EQ(record, (std::array<std::uint8_t, kOutEventSize>{}));
    }
}

TEST(ZoneMask, AllSetIgnoresBitsAbove35) {
    struct Row {
        std::array<std::uint8_t, 5> bytes;
        bool allSet;
    };
    // Only bits 0..35 count: 0x0F in byte 4 is enough. 0x07 lacks zone 36, 0xF0 sets only the
    // unused bits, and 0x7F in byte 1 lacks zone 16.
    const std::vector<Row> rows = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true},  {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, true},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, false}, {{0xFF, 0xFF, 0xFF, 0xFF, 0xF0}, false},
        {{0xFF, 0x7F, 0xFF, 0xFF, 0x0F}, false}, {{0x00, 0x00, 0x00, 0x00, 0x00}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(maskAllSet(TZoneMaskView(row.bytes)), row.allSet)
            << std::hex << int(row.bytes[1]) << " " << int(row.bytes[4]);
    }
}

TEST(ZoneMask, WholeMaskWritesAndSingleChangesKeepHighBits) {
    std::array<std::uint8_t, 5> m = {0x12, 0x34, 0x56, 0x78, 0xF0};
    maskAssign(TZoneMask(m), 35, true);
    // Bit 35 is bit 3 of byte 4: 0xF0 | 0x08 = 0xF8.
    EXPECT_EQ(m[4], 0xF8);  // bits 36..39 kept
    maskAssign(TZoneMask(m), 35, false);
    EXPECT_EQ(m[4], 0xF0);
    EXPECT_TRUE(maskTest(TZoneMaskView(m), 4));  // 0x12 has bit 4
    EXPECT_FALSE(maskTest(TZoneMaskView(m), 0));

    maskSetAll(TZoneMask(m));
    // Unlike a single assignment, setting the whole mask also clears bits 36..39.
    EXPECT_EQ(m, (std::array<std::uint8_t, 5>{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
    m[4] = 0x10;
    // Bit 36 alone is enough to fail this check, which, by its name, looks at all 40 bits.
    EXPECT_FALSE(maskAllClear40(TZoneMaskView(m)));
    maskClearAll(TZoneMask(m));
    EXPECT_EQ(m, (std::array<std::uint8_t, 5>{}));
    EXPECT_TRUE(maskAllClear40(TZoneMaskView(m)));
}

TEST(TimerRecord, WideFieldsAreLittleEndianInPlace) {
    TConfigImage image;
    auto timer = image.timerEvent(127);
    // Filling with 0xEE shows that the field setters leave the bytes around them alone.
    for (auto& b : timer) {
        b = 0xEE;
    }
    setTimerPeriod(timer, 43200);
    setTimerDuration(timer, 0x01020304);
    EXPECT_EQ(timer[TimerField::days], 0xEE);
    // 43200 is 0xA8C0, stored low byte first at bytes 8 and 9. The 32-bit duration follows at
    // bytes 10..13.
    EXPECT_EQ(timer[8], 0xC0);
    EXPECT_EQ(timer[9], 0xA8);
    EXPECT_EQ(timer[10], 0x04);
    EXPECT_EQ(timer[11], 0x03);
    EXPECT_EQ(timer[12], 0x02);
    EXPECT_EQ(timer[13], 0x01);
    EXPECT_EQ(timer[TimerField::outEvent], 0xEE);
    EXPECT_EQ(timerPeriod(timer), 43200);
    EXPECT_EQ(timerDuration(timer), 0x01020304u);

    // 0xA5 is 1010 0101: bits 4 and 5 hold 2, and the mask leaves the 5 of the low bits.
    timer[TimerField::flags] = 0xA5;  // enabled, falling edge (bits 4-5 = 2), priority 5
    EXPECT_EQ(timerOperation(timer), 2);
    EXPECT_EQ(timer[TimerField::flags] & TimerFlags::priorityMask, 5);
    EXPECT_EQ(timerStart(timer).data(), timer.data());
    // Day 7 maps to bit 6.
    EXPECT_EQ(TimerDays::weekdayBit(7), 0x40);
}

TEST(ConfigImageBoundsDeathTest, IndicesOutOfRangeStop) {
    const std::vector<std::pair<std::string, std::function<void()>>> rows = {
        {"unit 16", [] { (void)keyRecordOffset(16, 0); }},
        {"key 39", [] { (void)keyRecordOffset(0, 39); }},
        {"message event 0", [] { (void)msgEventOffset(0); }},
        {"out event 64", [] { (void)outEventOffset(64); }},
        {"timer event 128", [] { (void)timerEventOffset(128); }},
        {"VOX 2", [] { (void)voxOffset(2); }},
        {"I/O line 36", [] { (void)ioLogicOffset(36); }},
        {"master 6", [] { (void)maskOffset(0, 6); }},
        {"zone 36",
         [] {
             std::array<std::uint8_t, 5> m{};
             maskAssign(TZoneMask(m), 36, true);
         }},
        {"affected mask in a 32-byte record",
         [] {
             TConfigImage image;
             (void)recordMask(image.keyRecord(0, 0), 0, OutEventField::affected);
         }},
    };
    // Each call runs in a child process that must end with this message. The last row fails
    // because a 32-byte key record has no room for a mask at the affected field's offset.
    for (const auto& [name, call] : rows) {
        SCOPED_TRACE(name);
        EXPECT_DEATH(call(), "index out of range");
    }
}

}  // namespace
