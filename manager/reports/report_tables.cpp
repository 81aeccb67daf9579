/*
 * Builds the fixed-width cells of the desk-unit and I/O-card tables, and the zone tables that
 * follow them. Each cell function pads its number with leading blanks that shrink as the digits
 * grow, so the cell keeps its width. appendZoneTable sets three key records side by side and
 * writes, for each zone, one mark per master address.
 */
#include "reports/report_tables.h"

namespace report_tables {

QString connectionLine(std::uint8_t unitState) {
    return (unitState & UnitState::lineB) ? QStringLiteral("Connection line = B")
                                          : QStringLiteral("Connection line = A");
}

QString messageCell(std::uint8_t n) {
    // Message 0 means no message and shows as "None". n = 12 gives "  12   |", which is 8
    // characters.
    if (n == 0)
        return QStringLiteral(" None  |");
    const QLatin1StringView lead = n < 10    ? QLatin1StringView("   ")
                                   : n < 100 ? QLatin1StringView("  ")
                                             : QLatin1StringView(" ");
    return lead + number(n) + QLatin1StringView("   |");
}

QString outputCell(std::uint8_t e) {
    // The three special event values get names. Any other value is shown as a number: e = 5 gives
    // "      5     |".
    switch (e) {
        case OutEventValue::none:
            return QStringLiteral("    None    |");
        case OutEventValue::resetMaster:
            return QStringLiteral("Master RESET|");
        case OutEventValue::resetSystem:
            return QStringLiteral("System RESET|");
        default:
            break;
    }
    const QLatin1StringView lead =
        e < 10 ? QLatin1StringView("      ") : QLatin1StringView("     ");
    return lead + number(e) + QLatin1StringView("     |");
}

QString zoneCell(int z) {
    // z is zero-based. z = 8 gives "Zone 9 |" and z = 9 gives "Zone10 |", where the blank is
    // dropped for the second digit.
    return (z < 9 ? QLatin1StringView("Zone ") : QLatin1StringView("Zone")) + number(z + 1) +
           QLatin1StringView(" |");
}

void appendZoneTable(ReportLines& out, const std::array<QString, 3>& headerCells,
                     const TConfigImage& image, int u, int k) {
    const std::array records = {image.keyRecord(u, k), image.keyRecord(u, k + 1),
                                image.keyRecord(u, k + 2)};
    static const QString masterRow =
        QStringLiteral("Master | 0  1  2  3  4  5 | 0  1  2  3  4  5 | 0  1  2  3  4  5 |");
    // The zone cell's 8 characters plus three groups of 19 make 65, the same width as masterRow.
    constexpr int kRowWidth = 8 + 3 * 19;
    out.push_back({QString(), rsTableRow});
    QString header = QStringLiteral("       |");
    for (const QString& cell : headerCells)
        header += cell;
    out.push_back({header, rsTableHeader});
    out.push_back({masterRow, rsTableRow});
    for (int z = 0; z < kMaskBits; ++z) {
        QString row;
        row.reserve(kRowWidth);
        row += zoneCell(z);
        for (const auto& record : records) {
            for (int m = 0; m < kMasterCount; ++m)
                row += maskTest(recordMask(record, m, KeyField::zones), z)
                           ? QLatin1StringView(" X ")
                           : QLatin1StringView(" - ");
            row += QLatin1Char('|');
        }
        out.push_back({row, rsTableRow});
    }
}

}  // namespace report_tables
