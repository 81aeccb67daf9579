// The I/O-card report's body: inputs, outputs, legend and two zone tables per present card.
#include "report_fixtures.h"

namespace {

// Each card has 5 heading lines, the input header with 6 inputs, a blank, the output header with 6
// outputs, a blank and two legend lines. Then come two zone tables of 39 lines each (blank,
// header, master row, 36 zones), for 101 lines in all.
constexpr std::size_t kCardSectionLines = 5 + 7 + 1 + 7 + 3 + 2 * 39;

TEST(IoCardReport, GoldenLinesOfTheCardsAtAddressesZeroAndFive) {
    TConfigImage image{};
    // Card 0: one input of each logic and transition kind.
    const std::uint8_t logic0[6] = {
        0x13,  // priority 3, rising edge
        0x2C,  // priority 4, falling edge (negative logic does not count then)
        0x38,  // both edges, negative logic bit set
        0x0D,  // level-driven, negative logic, priority 5
        0x00,  // level-driven, positive, priority 0
        0x87,  // priority 7, output negative logic
    };
    // ioLogic(j) is input j + 1's logic byte; its 0x80 bit sets the matching output's negative
    // logic, as Output 6 and Output 36 show.
    for (int j = 0; j < 6; ++j)
        image.ioLogic(j) = logic0[j];
    // A card at address a uses the key records of address a, so record (0, 0) is card 0's Input 1
    // and record (5, 5) is card 5's Input 36.
    image.keyRecord(0, 0)[KeyField::msgNumber] = 7;
    image.keyRecord(0, 1)[KeyField::outEvent] = 64;
    image.keyRecord(0, 2)[KeyField::msgNumber] = 120;
    image.keyRecord(0, 2)[KeyField::outEvent] = 12;
    image.keyRecord(0, 5)[KeyField::outEvent] = 65;
    // Zones of input 2 (key record 0, 1) on master 1 and of input 36 (record 5, 5) on master 5.
    maskAssign(recordMask(image.keyRecord(0, 1), 1), 3, true);
    maskAssign(recordMask(image.keyRecord(5, 5), 5), 35, true);
    image.ioLogic(35) = 0x80;

    UnitCaptions captions = defaultUnitCaptions();
    captions[0] = "Entrance (1)";
    // Only the cards at 0 and 5 are listed, so the body holds exactly two sections.
    const TMasterStatus status = statusWithUnits({
        {0, kCard | UnitState::lineB},
        {3, kDesk},  // a desk unit: not listed
        {5, kCard},
        {8, kCard},  // cards above address 5 own no lines
    });
    const ReportLines lines = ioCardReportBody(status, image, captions);
    ASSERT_EQ(lines.size(), 2 * kCardSectionLines);

    const ReportLines card0 = {
        {"Configuration of IO card Entrance (1)", rsHeading},
        {"", rsHeading},
        {"Address = 1", rsBody},
        {"Connection line = B", rsBody},
        {"", rsBody},
        {"Input     |Message|Output event|Priority|Logic|Transition|", rsTableHeader},
        {"Input  1  |   7   |    None    |   3    |  -  |     R    |", rsTableRow},
        {"Input  2  | None  |Master RESET|   4    |  -  |     F    |", rsTableRow},
        {"Input  3  | 120   |     12     |   0    |  -  |    R+F   |", rsTableRow},
        {"Input  4  | None  |    None    |   5    |  L  |     -    |", rsTableRow},
        {"Input  5  | None  |    None    |   0    |  H  |     -    |", rsTableRow},
        {"Input  6  | None  |System RESET|   7    |  H  |     -    |", rsTableRow},
        {"", rsTableRow},
        {"Output    |Logic|", rsTableHeader},
        {"Output  1 |  H  |", rsTableRow},
        {"Output  2 |  H  |", rsTableRow},
        {"Output  3 |  H  |", rsTableRow},
        {"Output  4 |  H  |", rsTableRow},
        {"Output  5 |  H  |", rsTableRow},
        {"Output  6 |  L  |", rsTableRow},
        {"", rsTableRow},
        {"Logic: H=Positive logic; L=Negative logic", rsTableRow},
        {"Transition: R=Rising edge; F=Falling edge; R+F=Both", rsTableRow},
        {"", rsTableRow},
        {"       | Input 1          | Input 2          | Input 3          |", rsTableHeader},
        {"Master | 0  1  2  3  4  5 | 0  1  2  3  4  5 | 0  1  2  3  4  5 |", rsTableRow},
    };
    EXPECT_EQ(slice(lines, 0, card0.size()), card0);
    // Input 2's zone 4 on master 1: the same record a desk unit's key 2 would show.
    EXPECT_EQ(lines[26 + 3].text,
              "Zone 4 | -  -  -  -  -  - | -  X  -  -  -  - | -  -  -  -  -  - |");
    // The second table starts 39 lines later and covers inputs 4 to 6.
    EXPECT_EQ(lines[24 + 39].text,
              "       | Input 4          | Input 5          | Input 6          |");

    const std::size_t at = kCardSectionLines;
    const ReportLines card5 = {
        {"Configuration of IO card Unit (6)", rsHeading},
        {"", rsHeading},
        {"Address = 6", rsBody},
        {"Connection line = A", rsBody},
        {"", rsBody},
        {"Input     |Message|Output event|Priority|Logic|Transition|", rsTableHeader},
        {"Input 31  | None  |    None    |   0    |  H  |     -    |", rsTableRow},
    };
    EXPECT_EQ(slice(lines, at, card5.size()), card5);
    // at + 6 is Input 31, so at + 11 is Input 36, and at + 14, past the output header, is Output
    // 31.
    EXPECT_EQ(lines[at + 11].text, "Input 36  | None  |    None    |   0    |  H  |     -    |");
    EXPECT_EQ(lines[at + 14].text, "Output 31 |  H  |");
    EXPECT_EQ(lines[at + 19].text, "Output 36 |  L  |");
    EXPECT_EQ(lines[at + 24].text,
              "       | Input31          | Input32          | Input33          |");
    EXPECT_EQ(lines[at + 24 + 39].text,
              "       | Input34          | Input35          | Input36          |");
    // Record (5, 5)'s zone 36 on master 5 is the last cell of the card's last row.
    EXPECT_EQ(lines.back().text,
              "Zone36 | -  -  -  -  -  - | -  -  -  -  -  - | -  -  -  -  -  X |");
    for (const ReportLine& line : lines)
        if (line.style == rsTableRow && line.text.startsWith("Zone")) {
            EXPECT_EQ(line.text.size(), 65);
        }
}

TEST(IoCardReport, ZoneTableInputCellsLoseTheBlankFromInputTenOn) {
    // Address 1 owns inputs 7 to 12, so lines[6] is Input 7 and lines[9] is Input 10.
    const TMasterStatus status = statusWithUnits({{1, kCard}});
    const ReportLines lines = ioCardReportBody(status, TConfigImage{}, defaultUnitCaptions());
    ASSERT_EQ(lines.size(), kCardSectionLines);
    EXPECT_EQ(lines[24].text, "       | Input 7          | Input 8          | Input 9          |");
    EXPECT_EQ(lines[24 + 39].text,
              "       | Input10          | Input11          | Input12          |");
    EXPECT_EQ(lines[6].text.left(11), "Input  7  |");
    EXPECT_EQ(lines[9].text.left(11), "Input 10  |");
}

TEST(IoCardReport, NoCardAtTheFirstSixAddressesGivesNothing) {
    // Only addresses 0 to 5 can give a card section; a desk unit or other state there, or a card
    // at 6 or 15, yields nothing.
    const TMasterStatus status = statusWithUnits({{0, kDesk}, {2, 0x80}, {6, kCard}, {15, kCard}});
    EXPECT_TRUE(ioCardReportBody(status, TConfigImage{}, defaultUnitCaptions()).empty());
}

TEST(IoCardReport, AnAllFFImageAndStatusGiveSixWholeCards) {
    TConfigImage image;
    image.bytes.fill(0xFF);
    TMasterStatus status;
    status.bytes.fill(0xFF);
    const ReportLines lines = ioCardReportBody(status, image, defaultUnitCaptions());
    // With every status byte 0xFF, each of the six addresses counts as a card.
    ASSERT_EQ(lines.size(), 6 * kCardSectionLines);
    // With everything 0xFF, message and output show 255 and priority 7; the input logic shows "-"
    // because both edges are set, and the output logic shows L.
    EXPECT_EQ(lines[6].text, "Input  1  | 255   |     255     |   7    |  -  |    R+F   |");
    EXPECT_EQ(lines[14].text, "Output  1 |  L  |");
}

}  // namespace
