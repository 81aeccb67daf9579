// writeReportLine: the look each ReportStyle gives its line in the report window.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/fonts.h"
#include "reportwindow/listForm.h"
#include "reportwindow/report_style.h"

namespace {

TEST(ReportStyle, EachCombinationGivesItsLook) {
    const struct {
        ReportStyle style;
        Qt::Alignment alignment;
        bool underline;
        int points;
        bool fixed;
    } cases[] = {
        {rsBody, Qt::AlignLeft, false, 8, false},
        {rsSubHeading, Qt::AlignLeft, true, 8, false},
        {rsHeading, Qt::AlignHCenter, true, 8, false},
        {rsTitle, Qt::AlignHCenter, true, 12, false},
        {rsTableRow, Qt::AlignLeft, false, 8, true},
        {rsTableHeader, Qt::AlignLeft, true, 8, true},
        {rsLarge | rsFixed, Qt::AlignLeft, false, 12, true},
    };
    TForm3 window;
    window.clearReport();
    // A line after a line of another style: nothing of the previous one stays.
    for (const auto& c : cases) {
        writeReportLine(window, QStringLiteral("Key 10    |  12   |"), rsTitle);
        writeReportLine(window, QStringLiteral("Key 10    |  12   |"), c.style);
    }
    ASSERT_EQ(window.lineCount(), 2 * int(std::size(cases)));
    QTextBlock block = window.RichEdit1->document()->begin();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        block = block.next();
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.alignment);
        const QTextCharFormat format = block.begin().fragment().charFormat();
        const QFont font = format.font();
        EXPECT_EQ(font.underline(), c.underline);
        EXPECT_EQ(font.pointSize(), c.points);
        EXPECT_FALSE(font.bold());
        EXPECT_FALSE(font.italic());
        const QFontInfo resolved(font);
        EXPECT_EQ(resolved.fixedPitch(), c.fixed) << resolved.family().toStdString();
        if (!c.fixed) {
            EXPECT_EQ(resolved.family(), QFontInfo(kv::tahomaFont(8)).family());
        }
        block = block.next();
    }
}

// The tables line up only when every character of a table row takes the same width.
TEST(ReportStyle, TableRowsAreSetInAFixedPitchFace) {
    TForm3 window;
    window.clearReport();
    writeReportLine(window, QStringLiteral("Zone 1 | X  -  -  -  -  - |"), rsTableRow);
    writeReportLine(window, QStringLiteral("Master | 0  1  2  3  4  5 |"), rsTableHeader);
    for (QTextBlock block = window.RichEdit1->document()->begin(); block.isValid();
         block = block.next()) {
        const QFontMetricsF metrics(block.begin().fragment().charFormat().font());
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii||||")),
                  metrics.horizontalAdvance(QStringLiteral("MMMMWWWW")));
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral(" ")),
                  metrics.horizontalAdvance(QStringLiteral("X")));
    }
}

}  // namespace
