/*
 * Checks the BCD clock read and write rules and the byte-level field helpers of the master and
 * player status images. Each clock test copies seven raw bytes to the clock's offset in the image
 * and goes through the view from clock() or setClock(). The offsets are 0x64 for the master clock,
 * 0x00 for the player's own clock and 0x09 for the player's set clock. The field tests poke single
 * bytes of `bytes` and read them back through the accessors, which ties each accessor to a fixed
 * offset and bit.
 */
#include "data/status_images.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <string>
#include <vector>

namespace {

using Clock7 = std::array<std::uint8_t, kBcdDateTimeSize>;

// The read rule, on both clocks: the tens digit is masked to its width, the weekday is bits 0-2.
TEST(StatusClock, ReadRuleMasksTheTensDigits) {
    // The raw bytes run second, minute, hour, weekday, day, month, year, while ClockValue is given
    // as year, month, day, weekday, hour, minute, second.
    struct Row {
        std::string name;
        Clock7 bytes;
        ClockValue want;
    };
    // In "year tens 4 bits", 0xF9 reads as tens 15 and units 9, giving 2000 + 159 = 2159, so the
    // year's tens digit is not limited to 9.
    const std::vector<Row> rows = {
        {"plain", {0x59, 0x59, 0x23, 0x07, 0x31, 0x12, 0x99}, {2099, 12, 31, 7, 23, 59, 59}},
        {"zero", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {2000, 0, 0, 0, 0, 0, 0}},
        // second 0xD9: bit 7 dropped; minute 0xA5: tens 2; hour 0xE3 and day 0xF1: two bits;
        // weekday 0x87: summer-time bit ignored; month 0xE2: one bit; year 0x26.
        {"high bits", {0xD9, 0xA5, 0xE3, 0x87, 0xF1, 0xE2, 0x26}, {2026, 2, 31, 7, 23, 25, 59}},
        {"weekday bit 3", {0x00, 0x00, 0x00, 0x0F, 0x01, 0x01, 0x00}, {2000, 1, 1, 7, 0, 0, 0}},
        {"year tens 4 bits", {0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0xF9}, {2159, 1, 1, 1, 0, 0, 0}},
    };
    // The same bytes go into both images, so one read rule is proved at both clock offsets.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TMasterStatus master;
        TPlayerStatus player;
        std::copy(row.bytes.begin(), row.bytes.end(), master.bytes.begin() + 0x64);
        std::copy(row.bytes.begin(), row.bytes.end(), player.bytes.begin() + 0x00);
        EXPECT_EQ(readClock(master.clock()), row.want);
        EXPECT_EQ(readClock(player.clock()), row.want);
    }
}

// Writing replaces every field but keeps the upper four bits of the weekday byte, writes weekday 0
// as 7 and stores the year modulo 100.
TEST(StatusClock, WriteRuleKeepsWeekdayHighNibble) {
    struct Row {
        std::string name;
        Clock7 before;
        ClockValue value;
        Clock7 after;
    };
    // In "Sunday given as 0", the weekday byte 0xF3 becomes 0xF7: the F nibble stays and 0 is
    // written as 7. In "year modulo 100", 2100 is stored as 0x00.
    const std::vector<Row> rows = {
        {"Monday", {}, {2026, 12, 14, 1, 10, 35, 7}, {0x07, 0x35, 0x10, 0x01, 0x14, 0x12, 0x26}},
        {"Sunday with summer time",
         {0, 0, 0, 0x81, 0, 0, 0},
         {2026, 12, 13, 7, 23, 59, 59},
         {0x59, 0x59, 0x23, 0x87, 0x13, 0x12, 0x26}},
        {"Sunday given as 0",
         {0, 0, 0, 0xF3, 0, 0, 0},
         {2027, 1, 3, 0, 0, 0, 0},
         {0x00, 0x00, 0x00, 0xF7, 0x03, 0x01, 0x27}},
        {"year modulo 100",
         {},
         {2100, 1, 1, 5, 0, 0, 0},
         {0x00, 0x00, 0x00, 0x05, 0x01, 0x01, 0x00}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TMasterStatus master;
        std::copy(row.before.begin(), row.before.end(), master.bytes.begin() + 0x64);
        writeClock(master.clock(), row.value);
        EXPECT_TRUE(std::equal(row.after.begin(), row.after.end(), master.bytes.begin() + 0x64));

        TPlayerStatus player;
        // The player's set clock starts at byte 0x09, apart from its own clock at byte 0, which
        // the check below shows stays zero.
        std::copy(row.before.begin(), row.before.end(), player.bytes.begin() + 0x09);
        writeClock(player.setClock(), row.value);
        EXPECT_TRUE(std::equal(row.after.begin(), row.after.end(), player.bytes.begin() + 0x09));
        EXPECT_EQ(player.bytes[0x00], 0);  // the player's own clock is not touched
    }
}

// Qt numbers Sunday 7, and clockFromDateTime keeps that value.
TEST(StatusClock, PcSundayIsWrittenAsSevenAndSummerFlagSurvives) {
    // 13 December 2026 is a Sunday.
    const ClockValue sunday = clockFromDateTime(QDate(2026, 12, 13), QTime(8, 5, 9));
    EXPECT_EQ(sunday, (ClockValue{2026, 12, 13, 7, 8, 5, 9}));

    // The summer-time flag is bit 7 of byte 0x67, which is the master clock's weekday byte (0x64 +
    // 3). The clock write at the next step must leave that bit alone.
    TMasterStatus master;
    master.setSummerTime(true);
    EXPECT_EQ(master.bytes[0x67], 0x80);
    writeClock(master.clock(), sunday);
    EXPECT_EQ(master.bytes[0x67], 0x87);
    EXPECT_TRUE(master.summerTime());
    EXPECT_EQ(readClock(master.clock()).weekday, 7);
    master.setSummerTime(false);
    EXPECT_EQ(master.bytes[0x67], 0x07);
}

// legalTableId puts bytes 0x26, 0x27 and 0x28 in its top three bytes and leaves the low byte zero,
// so 8, 10, 14 give 0x080A0E00.
TEST(PlayerStatus, TableIdAndMessageMap) {
    TPlayerStatus player;
    player.bytes[0x26] = 8;
    player.bytes[0x27] = 10;
    player.bytes[0x28] = 14;
    EXPECT_EQ(player.legalTableId(), 0x080A0E00u);
    player.bytes[0x26] = player.bytes[0x27] = player.bytes[0x28] = 0xFF;
    EXPECT_EQ(player.legalTableId(), 0xFFFFFF00u);  // compared unsigned

    // The message map starts at 0x13, with message n at byte (n-1)/8, bit (n-1)%8. So 128 is byte
    // 15, bit 7, and 11 is byte 1, bit 2. Numbers outside 1 to 128 are never set.
    player.bytes[0x13 + 15] = 0x80;  // only message 128
    for (int n : {0, 1, 127, 129, -1}) {
        EXPECT_FALSE(player.hasMessage(n)) << n;
    }
    EXPECT_TRUE(player.hasMessage(128));
    player.bytes[0x13] = 0x01;
    EXPECT_TRUE(player.hasMessage(1));
    player.bytes[0x13 + 1] = 0x04;  // byte 1, bit 2: message 11
    EXPECT_TRUE(player.hasMessage(11));
    EXPECT_FALSE(player.hasMessage(10));

    // addCommand ORs its bits into byte 0x08 and keeps what is there. Here 0x20 stays, and the two
    // commands together add 0x11.
    player.bytes[0x08] = 0x20;  // as last read
    player.addCommand(PlayerCommand::setClock);
    player.addCommand(PlayerCommand::playChannels);
    EXPECT_EQ(player.bytes[0x08], 0x31);
}

// Each slave has two bytes at 0x0F + 2 * n, so slave 5 uses 0x19 and 0x1A. In the first byte, bit
// 7 is presence and bits 0 up hold zone music. The second byte is the group.
TEST(MasterStatus, SlaveStatesAndPageFields) {
    TMasterStatus master;
    master.bytes[0x0F + 2 * 5] = 0x81;  // slave 5 present, music on zone 0
    master.bytes[0x0F + 2 * 5 + 1] = 0x83;
    auto slave = master.slaveState(5);
    EXPECT_TRUE(slavePresent(slave));
    EXPECT_TRUE(slaveZoneMusic(slave, 0));
    EXPECT_EQ(slaveGroup(slave), 0x83);
    setSlaveZoneMusic(slave, 5, true);
    // Zone 5 sets bit 5 and the mark sets bit 6: 0x81 | 0x20 | 0x40 = 0xE1.
    EXPECT_EQ(master.bytes[0x19], 0xE1);  // zone 5 and the written mark, presence kept
    setSlaveZoneMusic(slave, 0, false);
    EXPECT_EQ(master.bytes[0x19], 0xE0);
    EXPECT_EQ(master.bytes[0x1A], 0x83);
    EXPECT_FALSE(slavePresent(master.slaveState(4)));

    // The address is read from the low three bits: 0x8D has low bits 101, which is 5.
    master.bytes[0x0E] = 0x8D;  // chime, bit 3, address 5
    EXPECT_EQ(master.masterAddress(), 5);
    master.bytes[0x1B + 15] = 0x65;
    EXPECT_EQ(master.unitState(15) & UnitState::priorityMask, 5);
    EXPECT_TRUE(master.unitState(15) & UnitState::lineB);
    // Zone bits count from byte 0x2B, so byte 4, bit 3 is bit 4 * 8 + 3 = 35.
    master.bytes[0x2B + 4] = 0x08;  // bit 35 of the busy zones
    EXPECT_TRUE(bitTest(master.zoneBusy(), 35));
    master.bytes[0x3B] = 0x02;
    EXPECT_TRUE(bitTest(master.inActive(), 1));
    EXPECT_FALSE(bitTest(master.outActive(), 1));
    master.level(LevelIndex::vox2Threshold) = 20;
    EXPECT_EQ(master.bytes[13], 20);
    // Pages are 64 bytes each, so page 1 starts at byte 64 of the image.
    EXPECT_EQ(master.page(1).data(), master.bytes.data() + 64);
}

}  // namespace
