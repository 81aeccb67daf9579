// The writer that gives a report line its look (ReportStyle, report_line.h) in the report window.
#pragma once

#include <QString>

#include "reportwindow/report_line.h"

class TForm3;

// Appends `line` to the report window as its new last line: alignment, underline, size and
// face from `style`; bold and italic never.
void writeReportLine(TForm3& window, const QString& line, ReportStyle style);
