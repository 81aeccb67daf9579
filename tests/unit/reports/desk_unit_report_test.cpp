// The desk-unit report's body: key tables and zone tables per present desk unit.
#include "data/datamodule.h"
#include "data/dati.h"
#include "report_fixtures.h"
#include "temp_cwd.h"

namespace {

// One unit's section holds 6 heading and detail lines, the key-table header and 39 key rows, which
// make 46. Then come 13 zone tables of 39 lines each (blank, header, master row, 36 zones), three
// keys per table covering all 39 keys.
constexpr std::size_t kUnitSectionLines = 46 + 13 * 39;

// The built-in default configuration of a master address, as the data module builds it.
TConfigImage defaultImage(int address) {
    TempCwd folder;  // the data module writes its summer-time table file
    TDataModule1 module;
    module.defaultConfig(address);
    // Copies the global ConfigImage that defaultConfig filled, then resetDataState runs before the
    // copy is returned.
    const TConfigImage image = ConfigImage;
    resetDataState();
    return image;
}

// Key k's key-table row of a section.
const ReportLine& keyRow(const ReportLines& section, int k) {
    // Key rows start at index 7, after six heading lines and the table header.
    return section.at(7 + std::size_t(k));
}

TEST(DeskUnitReport, DefaultConfigurationOfMasterZeroForOneUnit) {
    // Unit address 1 appears as Unit (2); the state's low bits give priority 4, and lineB gives
    // the connection line.
    const TMasterStatus status = statusWithUnits({{1, kDesk | UnitState::lineB | 4}});
    const ReportLines lines = deskUnitReportBody(status, defaultImage(0), defaultUnitCaptions());
    ASSERT_EQ(lines.size(), kUnitSectionLines);

    const ReportLines head = {
        {"Configuration of desk microphone Unit (2)", rsHeading},
        {"", rsHeading},
        {"Address = 2", rsBody},
        {"Priority = 4", rsBody},
        {"Connection line = B", rsBody},
        {"", rsBody},
        {"Key       |Message|Output event|", rsTableHeader},
        {"Key  1    | None  |    None    |", rsTableRow},
    };
    EXPECT_EQ(slice(lines, 0, head.size()), head);
    // Keys 1 to 9 pad the number with a blank, and keys 37 to 39 are shown by name instead of
    // number.
    EXPECT_EQ(keyRow(lines, 8).text, "Key  9    | None  |    None    |");
    EXPECT_EQ(keyRow(lines, 9).text, "Key 10    | None  |    None    |");
    EXPECT_EQ(keyRow(lines, 35).text, "Key 36    | None  |    None    |");
    EXPECT_EQ(keyRow(lines, 36).text, "PTT/Lock  | None  |    None    |");
    EXPECT_EQ(keyRow(lines, 37).text, "ALL Esp.1 | None  |    None    |");
    EXPECT_EQ(keyRow(lines, 38).text, "ALL Esp.2 | None  |    None    |");

    // Zone table headers: keys 1 to 9 have two blanks, the others one, the last table the
    // three special keys.
    const std::pair<int, const char*> headers[] = {
        {0, "       | Key  1           | Key  2           | Key  3           |"},
        {2, "       | Key  7           | Key  8           | Key  9           |"},
        {3, "       | Key 10           | Key 11           | Key 12           |"},
        {11, "       | Key 34           | Key 35           | Key 36           |"},
        {12, "       | PTT/Lock         | ALL Esp.1        | ALL Esp.2        |"},
    };
    for (const auto& [t, header] : headers) {
        // Table t starts at 46 + 39t; for example, t = 12 gives 514, the PTT/Lock table.
        const std::size_t at = 46 + 39 * std::size_t(t);
        EXPECT_EQ(lines[at], (ReportLine{"", rsTableRow})) << t;
        EXPECT_EQ(lines[at + 1], (ReportLine{header, rsTableHeader})) << t;
        EXPECT_EQ(lines[at + 2],
                  (ReportLine{"Master | 0  1  2  3  4  5 | 0  1  2  3  4  5 | 0  1  2  3  4  5 |",
                              rsTableRow}))
            << t;
        EXPECT_EQ(lines[at + 3].text.left(8), "Zone 1 |");
        EXPECT_EQ(lines[at + 12].text.left(8), "Zone10 |");
    }

    // Every mark: key k + 1 marks zone k + 1, PTT/Lock every zone, ALL Esp.1 zones 13 to 24
    // and ALL Esp.2 zones 25 to 36, all on master 0; nothing else is marked.
    const auto marked = [](int key, int zone, int master) {
        if (master != 0)
            return false;
        if (key < 36)
            return zone == key;
        if (key == 36)
            return true;
        return key == 37 ? zone >= 12 && zone <= 23 : zone >= 24;
    };
    for (int t = 0; t < 13; ++t) {
        for (int z = 0; z < 36; ++z) {
            // Zone z of table t, skipping the blank, header and master rows.
            const ReportLine& row = lines[46 + 39 * std::size_t(t) + 3 + std::size_t(z)];
            ASSERT_EQ(row.style, rsTableRow);
            ASSERT_EQ(row.text.size(), 65) << row.text.toStdString();
            for (int c = 0; c < 3; ++c) {
                for (int m = 0; m < 6; ++m) {
                    // Each row is an 8-character "Zone N |" label, then three 19-character key
                    // columns of six 3-character cells and a '|', giving 8 + 57 = 65. For example,
                    // key column 1, master 5 starts at 8 + 19 + 15 = 42.
                    const QString mark = row.text.mid(8 + 19 * c + 3 * m, 3);
                    EXPECT_EQ(mark, marked(3 * t + c, z, m) ? " X " : " - ")
                        << "table " << t << " zone " << z + 1 << " key " << c << " master " << m;
                }
                EXPECT_EQ(row.text[8 + 19 * c + 18], QLatin1Char('|'));
            }
        }
    }
}

TEST(DeskUnitReport, OnlyPresentDeskUnitsAreListedInAddressOrder) {
    const TConfigImage image{};
    // None of these states has the desk bit, so no section at all is produced.
    const TMasterStatus none = statusWithUnits({{0, 0x07}, {3, kCard}, {9, UnitState::lineB}});
    EXPECT_TRUE(deskUnitReportBody(none, image, defaultUnitCaptions()).empty());

    const TMasterStatus some = statusWithUnits({{2, kDesk}, {3, kCard}, {14, kDesk | 1}});
    const ReportLines lines = deskUnitReportBody(some, image, defaultUnitCaptions());
    // Addresses 2 and 14 are desk units, shown as Unit (3) and Unit (15); the card at 3 is
    // skipped.
    ASSERT_EQ(lines.size(), 2 * kUnitSectionLines);
    EXPECT_EQ(lines[0].text, "Configuration of desk microphone Unit (3)");
    EXPECT_EQ(lines[kUnitSectionLines].text, "Configuration of desk microphone Unit (15)");
    EXPECT_EQ(lines[kUnitSectionLines + 3].text, "Priority = 1");
    // kDesk | 1 without lineB gives priority 1 on line A.
    EXPECT_EQ(lines[kUnitSectionLines + 4].text, "Connection line = A");
    // An all-zero unit: no message, no output event and no zone marked anywhere.
    for (const ReportLine& line : lines) {
        EXPECT_FALSE(line.text.contains(" X ")) << line.text.toStdString();
        if (line.text.startsWith("Key ") && line.style == rsTableRow) {
            EXPECT_TRUE(line.text.endsWith("| None  |    None    |")) << line.text.toStdString();
        }
    }
}

TEST(DeskUnitReport, MessageAndOutputCellsKeepTheirColumns) {
    const struct {
        int msgNumber;
        int outEvent;
        const char* row;
    } cases[] = {
        {0, 0, "Key  1    | None  |    None    |"},
        {1, 1, "Key  1    |   1   |      1     |"},
        {9, 9, "Key  1    |   9   |      9     |"},
        {10, 10, "Key  1    |  10   |     10     |"},
        {99, 63, "Key  1    |  99   |     63     |"},
        {100, 64, "Key  1    | 100   |Master RESET|"},  // three digits keep the column
        {127, 65, "Key  1    | 127   |System RESET|"},
        {255, 66, "Key  1    | 255   |     66     |"},
        {5, 99, "Key  1    |   5   |     99     |"},
        {5, 200, "Key  1    |   5   |     200     |"},  // no output event has three digits
    };
    for (const auto& c : cases) {
        TConfigImage image{};
        // Record (0, 0) is unit address 0, key 1, the only key row this test reads.
        image.keyRecord(0, 0)[KeyField::msgNumber] = std::uint8_t(c.msgNumber);
        image.keyRecord(0, 0)[KeyField::outEvent] = std::uint8_t(c.outEvent);
        const ReportLines lines =
            deskUnitReportBody(statusWithUnits({{0, kDesk}}), image, defaultUnitCaptions());
        EXPECT_EQ(keyRow(lines, 0).text, c.row) << c.msgNumber << " " << c.outEvent;
    }
}

TEST(DeskUnitReport, MarksFollowEachMasksBitsAndIgnoreBitsAboveZone36) {
    TConfigImage image{};
    // Key 5 (table 1, column 1): zone 1 on master 5, zone 36 on master 2, bits 36..39 on
    // master 3.
    const auto key = image.keyRecord(7, 4);
    maskAssign(recordMask(key, 5), 0, true);
    maskAssign(recordMask(key, 2), 35, true);
    // Byte 4 holds bits 32 to 39, so 0xF0 sets its high half, which lies above zone 36.
    recordMask(key, 3)[4] = 0xF0;
    const ReportLines lines =
        deskUnitReportBody(statusWithUnits({{7, kDesk}}), image, defaultUnitCaptions());
    const std::size_t table1 = 46 + 39;
    EXPECT_EQ(lines[table1 + 3].text,
              "Zone 1 | -  -  -  -  -  - | -  -  -  -  -  X | -  -  -  -  -  - |");
    EXPECT_EQ(lines[table1 + 3 + 35].text,
              "Zone36 | -  -  -  -  -  - | -  -  X  -  -  - | -  -  -  -  -  - |");
    int marks = 0;
    for (const ReportLine& line : lines)
        marks += int(line.text.count(" X "));
    // Exactly the two marks above appear, so the bits above zone 36 show nowhere.
    EXPECT_EQ(marks, 2);
}

TEST(DeskUnitReport, AnAllFFImageGivesWholeSectionsForEveryUnit) {
    TConfigImage image;
    image.bytes.fill(0xFF);
    TMasterStatus status;
    // All 16 unit addresses get the same state.
    for (int u = 0; u < 16; ++u)
        status.bytes[MasterOffset::unitStates + std::size_t(u)] = 0x7F;  // desk, line B, 7
    const ReportLines lines = deskUnitReportBody(status, image, defaultUnitCaptions());
    ASSERT_EQ(lines.size(), 16 * kUnitSectionLines);
    // With 0xFF bytes both cells print 255, and every zone of every master is marked.
    EXPECT_EQ(keyRow(lines, 0).text, "Key  1    | 255   |     255     |");
    EXPECT_EQ(lines[46 + 3].text,
              "Zone 1 | X  X  X  X  X  X | X  X  X  X  X  X | X  X  X  X  X  X |");
    // Every status bit 0x7F: all present desk units, each as a whole section.
    EXPECT_EQ(lines[15 * kUnitSectionLines].text, "Configuration of desk microphone Unit (16)");
    EXPECT_EQ(lines[15 * kUnitSectionLines + 3].text, "Priority = 7");
}

}  // namespace
