// writeReportLine: the look each ReportStyle gives its line in the report window, and on paper.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

#include "platform/gui/dialog_seam.h"
#include "platform/gui/fonts.h"
#include "reportwindow/listForm.h"
#include "reportwindow/report_style.h"
#include "support/printed_report.h"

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
    // The window starts with a line of design-time text; clearing it first makes the count below
    // exactly two lines per case, 14 rather than 15.
    TForm3 window;
    window.clearReport();
    // A line after a line of another style: nothing of the previous one stays.
    for (const auto& c : cases) {
        writeReportLine(window, QStringLiteral("Key 10    |  12   |"), rsTitle);
        writeReportLine(window, QStringLiteral("Key 10    |  12   |"), c.style);
    }
    // Seven cases, each written after an rsTitle line, give 2 × 7 = 14 blocks.
    ASSERT_EQ(window.lineCount(), 2 * int(std::size(cases)));
    // The walk starts on the first rsTitle line: next() before each check skips it, and the next()
    // at the end skips the checked line, so blocks 2, 4, …, 14 are the ones examined.
    QTextBlock block = window.RichEdit1->document()->begin();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        block = block.next();
        ASSERT_TRUE(block.isValid());
        // Only the horizontal bits are compared, so a vertical flag in the block format cannot
        // fail the check.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.alignment);
        // Only the first fragment is read, so a line must begin in its own style for this check to
        // pass.
        const QTextCharFormat format = block.begin().fragment().charFormat();
        const QFont font = format.font();
        EXPECT_EQ(font.underline(), c.underline);
        EXPECT_EQ(font.pointSize(), c.points);
        EXPECT_FALSE(font.bold());
        EXPECT_FALSE(font.italic());
        // QFontInfo reports the face this system actually resolved, not the one requested; a style
        // counts as fixed only if the resolved face is fixed-pitch.
        const QFontInfo resolved(font);
        EXPECT_EQ(resolved.fixedPitch(), c.fixed) << resolved.family().toStdString();
        // Every proportional style must land on the same family that kv::tahomaFont(8) resolves
        // to.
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
    // Both table styles are written, so the loop below checks the header as well as the row.
    writeReportLine(window, QStringLiteral("Master | 0  1  2  3  4  5 |"), rsTableHeader);
    for (QTextBlock block = window.RichEdit1->document()->begin(); block.isValid();
         block = block.next()) {
        const QFontMetricsF metrics(block.begin().fragment().charFormat().font());
        // In a fixed-pitch face, eight narrow glyphs advance as far as eight wide ones.
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii||||")),
                  metrics.horizontalAdvance(QStringLiteral("MMMMWWWW")));
        // The columns are padded with spaces, so a space must be as wide as a mark such as X.
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral(" ")),
                  metrics.horizontalAdvance(QStringLiteral("X")));
    }
}

// On paper every style keeps its size, and a table keeps its columns: the screen's Courier is a
// bitmap face, which a page can neither scale nor embed.
TEST(ReportStyle, EveryStylePrintsAtItsSizeInAFaceThePageEmbeds) {
    const struct {
        const char* text;
        ReportStyle style;
    } lines[] = {
        {"Desk microphones configuration report of the master with address 0", rsTitle},
        {"Configuration of desk microphone Unit (1)", rsHeading},
        {"Desk microphone Unit (2)", rsSubHeading},
        {"Address = 1", rsBody},
        {"Key       |Message|Output event|", rsTableHeader},
        {"Key  1    |   3   |    None    |", rsTableRow},
        {"Key 36    |  127  |System RESET|", rsTableRow},
        {"Master | 0  1  2  3  4  5 | 0  1  2  3  4  5 |", rsTableHeader},
        {"Zone 1 | X  -  -  -  -  - | -  -  -  -  -  X |", rsTableRow},
        {"Zone 12 | -  X  -  -  -  - |", rsLarge | rsFixed},
        {"Key  1    |   3   |", rsLarge | rsFixed},
        {"Logic: H=Positive logic; L=Negative logic", rsTableRow},
    };
    QTemporaryDir folder;
    TForm3 window;
    window.setWindowTitle(QStringLiteral("Configuration report"));
    window.clearReport();
    for (const auto& line : lines)
        writeReportLine(window, QString::fromLatin1(line.text), line.style);
    window.showReport();

    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    kv::ScriptedDialogs dialogs;
    // The scripted answer confirms the print dialog with the PDF path, so clicking the print
    // button writes that file without a real dialog appearing.
    dialogs.answer(kv::DialogAnswer::ok(pdf));
    QTest::mouseClick(window.ToolButton2, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1u);  // the print dialog, and no error after it

    const std::vector<kv::test::ShownLine> shown =
        kv::test::shownLines(*window.RichEdit1->document());
    ASSERT_EQ(shown.size(), std::size(lines));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The expectation comes from the flag bits alone, so rsTitle must carry the rsLarge bit,
        // and both table styles must carry the rsFixed bit.
        EXPECT_EQ(shown[i].points, (lines[i].style & rsLarge) ? 12 : 8) << lines[i].text;
        EXPECT_EQ(shown[i].fixedPitch, (lines[i].style & rsFixed) != 0) << lines[i].text;
    }
    // The printed PDF must give each line the size and pitch that the screen document records for
    // it.
    kv::test::expectPrintedAsShown(pdf, shown);

    // The screen keeps its faces.
    const QString screenFixed = QFontInfo(kv::courierFont(8)).family();
    int fixedLines = 0;
    for (QTextBlock block = window.RichEdit1->document()->begin(); block.isValid();
         block = block.next()) {
        const QFont font = block.begin().fragment().charFormat().font();
        if (font.fixedPitch()) {
            ++fixedLines;
            EXPECT_EQ(QFontInfo(font).family(), screenFixed) << block.text().toStdString();
        }
    }
    // Eight of the twelve lines carry rsFixed: two table headers, four table rows and two rsLarge
    // | rsFixed lines; after printing, every one must still be fixed-pitch in the screen's face.
    EXPECT_EQ(fixedLines, std::count_if(std::begin(lines), std::end(lines),
                                        [](const auto& l) { return (l.style & rsFixed) != 0; }));
}

}  // namespace
