// The status report's body from what the panel shows and one status copy.
#include "report_fixtures.h"

namespace {

// The panel as designed, with a level value of its own at every level.
MasterPanelReading designedPanel() {
    MasterPanelReading panel;
    panel.levelCaptions[0] = "Speech level";
    panel.levelCaptions[1] = "Music level";
    panel.levelCaptions[2] = "VOX1 input";
    panel.levelCaptions[3] = "VOX2 input";
    panel.levelCaptions[4] = "Message input";
    panel.levelCaptions[5] = "Unit input";
    panel.levelCaptions[6] = "Remote input";
    panel.levelCaptions[12] = "VOX1 threshold";
    panel.levelCaptions[13] = "VOX2 threshold";
    // Each index gets a distinct value, t + 1, so the golden lines show which index each setting
    // comes from. TAPE = 8 comes from index 7, the first of the five music-source levels, and VOX1
    // threshold = 13 comes from index 12.
    for (int t = 0; t < kLevelCount; ++t)
        panel.levels[std::size_t(t)] = t + 1;
    panel.musicSourceCaptions = {"TAPE", "CD", "TUNER", "AUX", "Remote input"};
    panel.musicSourceCaption = "Music source";
    panel.musicSelected = "CD";
    panel.musicOnRemoteCaption = "Music on Remote";
    panel.musicOnRemote = true;
    panel.addressText = "3";
    panel.chime = true;
    panel.unitCaptions = defaultUnitCaptions();
    // Index 4 gets its own caption. The golden block "IO card Hall (5)" then shows that a unit
    // block prints the panel's caption after the kind.
    panel.unitCaptions[4] = "Hall (5)";
    return panel;
}

// Only present units give a block, titled by kind and caption, with the address shown as index +
// 1. Desk units add a priority line and I/O cards do not; the line letter follows the line-B bit.
TEST(StatusReport, GoldenLinesOfUnitsOfBothKindsAndSlavesWithGroups) {
    TMasterStatus status = statusWithUnits({
        {0, kDesk | 3},                     // desk unit, priority 3, line A
        {2, 0x07 | UnitState::ioCard},      // not present: no block
        {4, kCard | UnitState::lineB | 5},  // I/O card on line B: no priority line
        {15, kDesk | UnitState::lineB | 7},
    });
    status.bytes[MasterOffset::masterFlags] = 0x83;  // address 3, chime on
    status.bytes[MasterOffset::firmwareMajor] = 2;
    status.bytes[MasterOffset::firmwareMinor] = 17;
    // Each slave takes two bytes starting at slaveStates + 2s: its flags first, then its group.
    const auto slave = [&](int s, std::uint8_t flags, std::uint8_t group) {
        status.bytes[MasterOffset::slaveStates + 2 * std::size_t(s)] = flags;
        status.bytes[MasterOffset::slaveStates + 2 * std::size_t(s) + 1] = group;
    };
    slave(0, SlaveFlags::present, 2);
    // The low three bits of 0x0E hold 6, so this slave's line reads Group = 6.
    slave(3, SlaveFlags::present | 0x3F, 0x0E);  // the group is the low three bits
    // Without the present flag the slave gets no line, whatever its other bits are.
    slave(5, 0x3F, 4);                           // music bits but not present

    // The sections come in this order: music levels, speech levels, VOX thresholds, music source,
    // master, units, slaves. Each heading is followed by an empty heading line, and each block
    // ends with an empty body line.
    const ReportLines expected = {
        {"Music level control settings:", rsHeading},
        {"", rsHeading},
        {"Music level setting = 2", rsBody},
        {"TAPE setting = 8", rsBody},
        {"CD setting = 9", rsBody},
        {"TUNER setting = 10", rsBody},
        {"AUX setting = 11", rsBody},
        {"Remote input setting = 12", rsBody},
        {"", rsBody},
        {"Speech level control settings:", rsHeading},
        {"", rsHeading},
        {"Speech level setting = 1", rsBody},
        {"VOX1 input setting = 3", rsBody},
        {"VOX2 input setting = 4", rsBody},
        {"Message input setting = 5", rsBody},
        {"Unit input setting = 6", rsBody},
        {"Remote input setting = 7", rsBody},
        {"", rsBody},
        {"VOX threshold level settings:", rsHeading},
        {"", rsHeading},
        {"VOX1 threshold setting = 13", rsBody},
        {"VOX2 threshold setting = 14", rsBody},
        {"", rsBody},
        {"Music source selections:", rsHeading},
        {"", rsHeading},
        {"Music source selected = CD", rsBody},
        {"Music on Remote setting = ON", rsBody},
        {"", rsBody},
        {"Connected master settings:", rsHeading},
        {"", rsHeading},
        {"Master address = 3", rsBody},
        {"Chime enable = ON", rsBody},
        {"Master firmware release = 2.17", rsBody},
        {"", rsBody},
        {"Units/IO cards connected to master:", rsHeading},
        {"", rsHeading},
        {"Desk microphone Unit (1)", rsSubHeading},
        {"Address = 1", rsBody},
        {"Priority = 3", rsBody},
        {"Connection line = A", rsBody},
        {"", rsBody},
        {"IO card Hall (5)", rsSubHeading},
        {"Address = 5", rsBody},
        {"Connection line = B", rsBody},
        {"", rsBody},
        {"Desk microphone Unit (16)", rsSubHeading},
        {"Address = 16", rsBody},
        {"Priority = 7", rsBody},
        {"Connection line = B", rsBody},
        {"", rsBody},
        {"Slave units connected to the master:", rsHeading},
        {"", rsHeading},
        {"Slave address = 0  -  Group = 2", rsBody},
        {"", rsBody},
        {"Slave address = 3  -  Group = 6", rsBody},
        {"", rsBody},
    };
    EXPECT_EQ(statusReportBody(designedPanel(), status), expected);
}

// An all-zero status has no unit or slave present, and its firmware prints as 0.0.
TEST(StatusReport, NothingPresentLeavesTheTwoHeadingsBackToBack) {
    MasterPanelReading panel = designedPanel();
    panel.musicOnRemote = false;
    panel.chime = false;
    const ReportLines lines = statusReportBody(panel, TMasterStatus{});
    // 34 fixed lines (9 + 9 + 5 + 5 + 6 over the five sections), plus the units heading and the
    // slaves heading, each with its empty line.
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[26].text, "Music on Remote setting = OFF");
    EXPECT_EQ(lines[31].text, "Chime enable = OFF");
    EXPECT_EQ(lines[32].text, "Master firmware release = 0.0");
    const ReportLines tail = {{"Units/IO cards connected to master:", rsHeading},
                              {"", rsHeading},
                              {"Slave units connected to the master:", rsHeading},
                              {"", rsHeading}};
    // The slaves heading follows the units heading at once, with nothing between them.
    EXPECT_EQ(slice(lines, 34, 4), tail);
}

TEST(StatusReport, OutOfRangeBytesArePrintedAsTheyCome) {
    TMasterStatus status;
    status.bytes.fill(0xFF);  // every unit a present I/O card on line B, every slave present
    MasterPanelReading panel = designedPanel();
    // Every level is set to 25 and reads "= 25": the values are not held to a range.
    panel.levels.fill(25);
    panel.addressText = "7";
    const ReportLines lines = statusReportBody(panel, status);
    // 34 fixed lines, 16 card blocks of 4, the slave heading and 6 slave blocks of 2.
    ASSERT_EQ(lines.size(), 36u + 16 * 4 + 2 + 6 * 2);
    EXPECT_EQ(lines[2].text, "Music level setting = 25");
    EXPECT_EQ(lines[30].text, "Master address = 7");
    EXPECT_EQ(lines[32].text, "Master firmware release = 255.255");
    // Unit blocks start at index 36, after the 34 fixed lines and the units heading pair. Each
    // card block is four lines: title, address, connection line and an empty line.
    EXPECT_EQ(lines[36].text, "IO card Unit (1)");
    EXPECT_EQ(lines[37].text, "Address = 1");
    EXPECT_EQ(lines[38].text, "Connection line = B");
    EXPECT_EQ(lines.back().text, "");
    // Slave 5 is the last one. Its 0xFF group byte holds 7 in its low three bits, so it reads
    // Group = 7.
    EXPECT_EQ(lines[lines.size() - 2].text, "Slave address = 5  -  Group = 7");
}

}  // namespace
