// The cells and zone tables shared by the desk-unit and I/O-card reports. Every cell ends with a
// bar and has a fixed width, so that the rows line up in a fixed-pitch face.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "data/config_image.h"
#include "data/status_images.h"
#include "reportwindow/report_line.h"

namespace report_tables {

// Decimal, as many digits as needed.
inline QString number(int n) {
    return QString::number(n);
}

// "Connection line = A" or "... = B" from a unit state.
QString connectionLine(std::uint8_t unitState);

// 8 characters: " None  |", "   5   |", "  12   |", " 127   |" (a third digit takes a blank
// from the left, so the column keeps its width).
QString messageCell(std::uint8_t msgNumber);
// 13 characters: "    None    |", "Master RESET|", "System RESET|", "      5     |",
// "     12     |"; a number of three digits takes 14.
QString outputCell(std::uint8_t outEvent);
// 8 characters: "Zone 1 |" .. "Zone 9 |", "Zone10 |" .. "Zone36 |".
QString zoneCell(int z);

// One zone table of the key records (u, k) .. (u, k + 2) (three keys of a desk unit, or three
// inputs of a card): an empty line, the header "       |" with the three 19-character cells,
// the master row and one row per zone with a mark per master address.
void appendZoneTable(ReportLines& out, const std::array<QString, 3>& headerCells,
                     const TConfigImage& image, int u, int k);

}  // namespace report_tables
