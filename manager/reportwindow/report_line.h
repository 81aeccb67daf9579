// ReportStyle and ReportLine: one line of the main window's reports, its text and its look. Plain
// values, so that the report bodies are made without a window.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

using ReportStyle = std::uint8_t;

// Style bits; a clear bit means 8 points, left-aligned, not underlined, "Tahoma".
enum : ReportStyle {
    rsLarge = 1,      // 12 points
    rsCenter = 2,     // paragraph centred
    rsUnderline = 4,  // underlined
    rsFixed = 8,      // "Courier"
};

// The combinations the reports use.
enum : ReportStyle {
    rsBody = 0,                                  // body lines, blank lines between sections
    rsSubHeading = rsUnderline,                  // unit and card headings of the status report
    rsHeading = rsCenter | rsUnderline,          // creation line, section and unit headings
    rsTitle = rsLarge | rsCenter | rsUnderline,  // the report title
    rsTableRow = rsFixed,                        // table rows, blank lines between tables
    rsTableHeader = rsFixed | rsUnderline,       // table column headers
};

// One line of a report and its style.
struct ReportLine {
    QString text;
    ReportStyle style = rsBody;
    bool operator==(const ReportLine&) const = default;
};
using ReportLines = std::vector<ReportLine>;
