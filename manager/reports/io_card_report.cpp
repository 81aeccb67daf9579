// ConnectedIOcard1's body: the six inputs and outputs of every present I/O card at unit
// addresses 0 to 5, with their logic, and two zone tables of three inputs each.
#include "reports/report_bodies.h"
#include "reports/report_tables.h"

using namespace report_tables;

namespace {

// 11 characters, n = 1..36.
QString inputCell(int n) {
    // "Input  " and "Input " give a one-digit and a two-digit number the same width: 7+1+3 and
    // 6+2+3 both make 11 characters.
    return (n < 10 ? QLatin1StringView("Input  ") : QLatin1StringView("Input ")) + number(n) +
           QLatin1StringView("  |");
}

// The same width rule as inputCell, with one blank less before the bar: "Output  5 |" and "Output
// 12 |" are both 11 characters.
QString outputNumberCell(int n) {
    return (n < 10 ? QLatin1StringView("Output  ") : QLatin1StringView("Output ")) + number(n) +
           QLatin1StringView(" |");
}

// Priority, logic and transition of input line i.
QString inputLogicCells(std::uint8_t logic) {
    QString cells = QLatin1StringView("   ") + number(logic & IoLogicBits::priorityMask) +
                    QLatin1StringView("    |");
    // The two edge bits, shifted down four places, pick the transition column: 1 shows R, 2 shows
    // F and 3 shows R+F. A value of 0 means the input is level-driven, and only then does the
    // Logic column show H or L from the negative bit.
    const int edges = (logic & (IoLogicBits::risingEdge | IoLogicBits::fallingEdge)) >> 4;
    switch (edges) {
        case 1:
            return cells + QLatin1StringView("  -  |     R    |");
        case 2:
            return cells + QLatin1StringView("  -  |     F    |");
        case 3:
            return cells + QLatin1StringView("  -  |    R+F   |");
        default:  // level-driven
            return cells +
                   ((logic & IoLogicBits::inputNegative) ? QLatin1StringView("  L  |")
                                                         : QLatin1StringView("  H  |")) +
                   QLatin1StringView("     -    |");
    }
}

// 19 characters; the tables whose first input number is 10 or more lose the blank.
QString zoneTableInputCell(int firstInput, int n) {
    return (firstInput < 10 ? QLatin1StringView(" Input ") : QLatin1StringView(" Input")) +
           number(n) + QLatin1StringView("          |");
}

// c is the zero-based unit address and is shown as c + 1.
void appendCard(ReportLines& out, int c, std::uint8_t state, const TConfigImage& image,
                const QString& caption) {
    out.push_back({QStringLiteral("Configuration of IO card ") + caption, rsHeading});
    out.push_back({QString(), rsHeading});
    out.push_back({QStringLiteral("Address = ") + number(c + 1), rsBody});
    out.push_back({connectionLine(state), rsBody});
    out.push_back({QString(), rsBody});
    out.push_back({QStringLiteral("Input     |Message|Output event|Priority|Logic|Transition|"),
                   rsTableHeader});
    // Lines are numbered across all cards. ioLogic takes the zero-based line first + j and the
    // report shows first + j + 1, while keyRecord takes the card and the line within it.
    const int first = kIoLinesPerCard * c;
    for (int j = 0; j < kIoLinesPerCard; ++j) {
        const auto key = image.keyRecord(c, j);
        out.push_back({inputCell(first + j + 1) + messageCell(key[KeyField::msgNumber]) +
                           outputCell(key[KeyField::outEvent]) +
                           inputLogicCells(image.ioLogic(first + j)),
                       rsTableRow});
    }
    out.push_back({QString(), rsTableRow});
    out.push_back({QStringLiteral("Output    |Logic|"), rsTableHeader});
    for (int j = 0; j < kIoLinesPerCard; ++j) {
        const bool negative = image.ioLogic(first + j) & IoLogicBits::outputNegative;
        out.push_back({outputNumberCell(first + j + 1) +
                           (negative ? QLatin1StringView("  L  |") : QLatin1StringView("  H  |")),
                       rsTableRow});
    }
    out.push_back({QString(), rsTableRow});
    out.push_back({QStringLiteral("Logic: H=Positive logic; L=Negative logic"), rsTableRow});
    out.push_back(
        {QStringLiteral("Transition: R=Rising edge; F=Falling edge; R+F=Both"), rsTableRow});
    // The card's lines split into two zone tables of three, starting at j = 0 and j = 3. With
    // first = 6 they start at inputs 7 and 10; the second table's cells then read " Input10" and
    // so on, keeping 19 characters.
    for (int p = 0; p < 2; ++p) {
        const int j = 3 * p;
        const int n = first + j + 1;
        appendZoneTable(
            out,
            {zoneTableInputCell(n, n), zoneTableInputCell(n, n + 1), zoneTableInputCell(n, n + 2)},
            image, c, j);
    }
}

}  // namespace

ReportLines ioCardReportBody(const TMasterStatus& status, const TConfigImage& image,
                             const UnitCaptions& captions) {
    ReportLines out;
    // Only the cards at addresses 0 to 5 own I/O lines.
    for (int c = 0; c < kIoCardCount; ++c) {
        const std::uint8_t state = status.unitState(c);
        // A unit counts only when both the present bit and the I/O card bit are set. With no such
        // card the body stays empty.
        if ((state & UnitState::present) && (state & UnitState::ioCard))
            appendCard(out, c, state, image, captions[std::size_t(c)]);
    }
    return out;
}
