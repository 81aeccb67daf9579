// ReportStyle: the look of one line of the main window's reports, and the writer that gives a
// line its look in the report window.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TForm3;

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

// Appends `line` to the report window as its new last line: alignment, underline, size and
// face from `style`; bold and italic never.
void writeReportLine(TForm3& window, const QString& line, ReportStyle style);
