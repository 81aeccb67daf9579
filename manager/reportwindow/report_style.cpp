/*
 * Turns each ReportStyle bit into one of the window's four insertion-point setters before adding
 * the line, so every line sets all four attributes afresh.
 */
#include "reportwindow/report_style.h"

#include "reportwindow/listForm.h"

void writeReportLine(TForm3& window, const QString& line, ReportStyle style) {
    window.setParagraphAlignment((style & rsCenter) ? Qt::AlignHCenter : Qt::AlignLeft);
    window.setUnderline((style & rsUnderline) != 0);
    window.setFontSize((style & rsLarge) ? 12 : 8);
    static const QString courier = QStringLiteral("Courier");
    static const QString tahoma = QStringLiteral("Tahoma");
    window.setFontName((style & rsFixed) ? courier : tahoma);
    window.addLine(line);
}
