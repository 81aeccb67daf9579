/*
 * Checks what the data module writes into the global configuration image and state when it makes a
 * master's default configuration, and how it counts seconds from a BCD date. The defaults are
 * rebuilt here from raw offsets and byte patterns, independent of the image's helpers, and
 * compared byte for byte. A recording display captures the globals at the moment the status bar is
 * asked to update, which shows the order of the module's steps. The date cases check calendar
 * arithmetic, invalid input and the built-in daylight-saving switch dates against Qt's own count.
 */
#include "data/datamodule.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <string>
#include <vector>

#include "data/config_origin_display.h"
#include "data/dati.h"
#include "data_state_fixture.h"
#include "temp_cwd.h"

namespace {

// The default of master A, written from the documented byte patterns with raw offsets.
TConfigImage expectedDefault(int a) {
    TConfigImage img;
    // Master a's mask sits 5 * a bytes into each record.
    auto put = [&](std::size_t record, std::array<std::uint8_t, 5> mask) {
        for (int i = 0; i < 5; ++i) {
            img.bytes[record + 5 * a + i] = mask[i];
        }
    };
    const std::array<std::uint8_t, 5> all = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    // For each of the 16 units, keys 0..35 each select their own zone. Key 35, for example, sets 1
    // << 3 = 0x08 in byte 4. Key 36 selects all zones, key 37 zones 13..24 (bits 12..23), and key
    // 38 zones 25..36.
    for (int u = 0; u < 16; ++u) {
        for (int k = 0; k < 36; ++k) {
            std::array<std::uint8_t, 5> one{};
            one[k / 8] = static_cast<std::uint8_t>(1 << (k % 8));
            put((39 * u + k) * 32, one);
        }
        put((39 * u + 36) * 32, all);
        put((39 * u + 37) * 32, {0x00, 0xF0, 0xFF, 0x00, 0x00});
        put((39 * u + 38) * 32, {0x00, 0x00, 0x00, 0xFF, 0x0F});
    }
    // Both VOX records and message events 1..127 select all zones, with byte 30 holding 5, 2 and
    // the event number. Every other byte keeps its value in a fresh image.
    put(0x7DA0, all);
    img.bytes[0x7DA0 + 30] = 5;
    put(0x7DC0, all);
    img.bytes[0x7DC0 + 30] = 2;
    for (int n = 1; n <= 127; ++n) {
        put(0x4E00 + 32 * (n - 1), all);
        img.bytes[0x4E00 + 32 * (n - 1) + 30] = static_cast<std::uint8_t>(n);
    }
    return img;
}

::testing::AssertionResult sameImage(const TConfigImage& got, const TConfigImage& want) {
    // Stops at the first differing byte and names its offset in hex, so a layout slip shows where
    // it begins.
    for (std::size_t i = 0; i < kConfigImageSize; ++i) {
        if (got.bytes[i] != want.bytes[i]) {
            return ::testing::AssertionFailure()
                   << "first difference at 0x" << std::hex << i << ": got 0x" << int(got.bytes[i])
                   << ", want 0x" << int(want.bytes[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Records what the status bar would show at the moment it is asked to.
struct RecordingDisplay : ConfigOriginDisplay {
    // A value of -1 means the display was never called.
    int calls = 0;
    int origin = -1;
    int modified = -1;
    int address = -1;
    void showConfigOrigin() override {
        ++calls;
        origin = ConfigOrigin;
        modified = ConfigModified;
        address = DefaultMasterAddress;
    }
};

struct DisplayAttached {
    RecordingDisplay display;
    DisplayAttached() { setConfigOriginDisplay(&display); }
    // Detaches on destruction so that the registration does not outlast the recorder.
    ~DisplayAttached() { setConfigOriginDisplay(nullptr); }
};

// A data module made in an empty temporary folder, so its table file goes nowhere else.
class DefaultConfig : public DataStateTest {
  protected:
    // Declared before the module: members are made in this order and destroyed in reverse, so the
    // module is made and gone while the temporary folder is the working directory.
    TempCwd cwd;
    TDataModule1 dm;
};

TEST_F(DefaultConfig, EveryAddressGivesTheDocumentedImage) {
    for (int a = 0; a < 6; ++a) {
        SCOPED_TRACE("master " + std::to_string(a));
        dm.defaultConfig(a);
        EXPECT_TRUE(sameImage(ConfigImage, expectedDefault(a)));
    }
}

TEST_F(DefaultConfig, SpotBytes) {
    dm.defaultConfig(0);
    const std::array<std::uint8_t, 5> zone0 = {0x01, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(zone0.begin(), zone0.end(), ConfigImage.bytes.begin()));
    // Bytes 5..29 belong to masters 1..5, which stay clear for master 0.
    for (int i = 5; i < 30; ++i) {
        EXPECT_EQ(ConfigImage.bytes[i], 0) << i;
    }
    EXPECT_EQ(ConfigImage.voxRecord(0)[30], 5);
    EXPECT_EQ(ConfigImage.msgEvent(1)[30], 1);
    EXPECT_EQ(ConfigImage.msgEvent(127)[30], 127);

    dm.defaultConfig(5);
    // For master 5 the mask is bytes 25..29, so zone 36 is byte 29 = 0x08, and key 37's 0xF0 lands
    // at 25 + 1 = 26.
    const auto key35 = ConfigImage.keyRecord(7, 35);  // zone 36 alone: 00 00 00 00 08
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(key35[i], 0) << i;
    }
    EXPECT_EQ(key35[29], 0x08);
    EXPECT_EQ(ConfigImage.keyRecord(7, 37)[26], 0xF0);
}

TEST_F(DefaultConfig, ReplacesAnUploadedImageAndShowsTheOrigin) {
    DisplayAttached attached;
    // Filling every byte with 0xA5 makes any byte the default leaves stale show up as a
    // difference.
    ConfigImage.bytes.fill(0xA5);  // an upload, timer events and reserved stretches included
    ConfigOrigin = coMaster;
    ConfigModified = 1;
    DefaultMasterAddress = 0;

    dm.defaultConfig(3);

    EXPECT_TRUE(sameImage(ConfigImage, expectedDefault(3)));
    EXPECT_EQ(ConfigImage.timerEvent(1)[0], 0);
    EXPECT_EQ(ConfigOrigin, coDefault);
    EXPECT_EQ(ConfigModified, 0);
    EXPECT_EQ(DefaultMasterAddress, 3);
    // One call, seeing the new values, means the state is set before the display is asked to
    // update.
    EXPECT_EQ(attached.display.calls, 1);
    // The text is drawn from the new state.
    EXPECT_EQ(attached.display.origin, coDefault);
    EXPECT_EQ(attached.display.modified, 0);
    EXPECT_EQ(attached.display.address, 3);
}

using DefaultConfigDeathTest = DefaultConfig;

TEST_F(DefaultConfigDeathTest, AddressOutOfRangeStops) {
    // Addresses run 0..5.
    EXPECT_DEATH(dm.defaultConfig(6), "index out of range");
    EXPECT_DEATH(dm.defaultConfig(-1), "index out of range");
}

// Arguments in record order: second, minute, hour, weekday, day, month, year, all BCD.
TBcdDateTime bcd(std::uint8_t s, std::uint8_t mi, std::uint8_t h, std::uint8_t wd, std::uint8_t d,
                 std::uint8_t mo, std::uint8_t y) {
    return {s, mi, h, wd, d, mo, y};
}

TEST(BcdToSeconds, DocumentedDatesAndInvalidSeconds) {
    struct Row {
        std::string name;
        TBcdDateTime t;
        std::uint32_t want;
    };
    // Seconds count from 31 Dec 1999 00:00, so 1 Jan 2000 is 86400. 1 Mar 2000 is 61 days: 1 + 31
    // + 29. Any second that is not valid BCD below 60 gives 0. Month 19 of 2001 gives 732 days,
    // which is 1 + 366 + 365.
    const std::vector<Row> rows = {
        {"1 Jan 2000", bcd(0x00, 0x00, 0x00, 0x06, 0x01, 0x01, 0x00), 86400},
        {"1 Mar 2000", bcd(0x00, 0x00, 0x00, 0x03, 0x01, 0x03, 0x00), 5270400},
        {"29 Feb 2004 12:30:15", bcd(0x15, 0x30, 0x12, 0x07, 0x29, 0x02, 0x04), 131459415},
        {"31 Dec 2099 23:59:59", bcd(0x59, 0x59, 0x23, 0x04, 0x31, 0x12, 0x99), 3155846399u},
        {"30 Mar 2008 02:00", bcd(0x00, 0x00, 0x02, 0x00, 0x30, 0x03, 0x08), 260244000},
        {"31 Oct 2027 03:00", bcd(0x00, 0x00, 0x03, 0x00, 0x31, 0x10, 0x27), 878353200},
        {"weekday not used", bcd(0x00, 0x00, 0x00, 0xFF, 0x01, 0x01, 0x00), 86400},
        {"second 0x60", bcd(0x60, 0x59, 0x23, 0x07, 0x31, 0x12, 0x99), 0},
        {"second 0x0A", bcd(0x0A, 0x00, 0x00, 0x01, 0x01, 0x01, 0x00), 0},
        {"second 0xFA", bcd(0xFA, 0x00, 0x00, 0x01, 0x01, 0x01, 0x00), 0},
        // A month past December counts the whole year and reads nothing beyond the month table.
        {"month 19 of 2001", bcd(0x00, 0x00, 0x00, 0x00, 0x01, 0x19, 0x01),
         63244800},  // 1 Jan 2002
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TDataModule1::bcdToSeconds(row.t), row.want) << row.name;
    }
}

// The built-in dates are the last Sundays of March (02:00) and October (03:00), 2008..2027, and
// their counts agree with a calendar count from 31 December 1999.
TEST(BcdToSeconds, BuiltInDatesAgreeWithTheCalendar) {
    const QDateTime epoch(QDate(1999, 12, 31), QTime(0, 0), QTimeZone::utc());
    for (int i = 0; i < kLegalSwitchCount; ++i) {
        const TLegalDate& d = DefaultLegalDates[i];
        // Entries are BCD year, month, day, hour. Even entries are March and odd ones October, one
        // pair for each year from 2008.
        const QDate date(2000 + bcdValue(d[0]), bcdValue(d[1]), bcdValue(d[2]));
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(date.year(), 2008 + i / 2);
        EXPECT_EQ(date.month(), i % 2 == 0 ? 3 : 10);
        EXPECT_EQ(date.dayOfWeek(), 7);
        // A week later falls in the next month, so the Sunday is the month's last.
        EXPECT_NE(date.addDays(7).month(), date.month());
        EXPECT_EQ(bcdValue(d[3]), i % 2 == 0 ? 2 : 3);
        const QDateTime at(date, QTime(bcdValue(d[3]), 0), QTimeZone::utc());
        EXPECT_EQ(TDataModule1::bcdToSeconds(bcd(0, 0, d[3], 0, d[2], d[1], d[0])),
                  static_cast<std::uint32_t>(epoch.secsTo(at)));
    }
}

}  // namespace
