// A report as its window shows it against the PDF file it printed: the file is sound and embeds
// every font it uses; every line that holds words is printed, in order, each word's box as high
// as the line's size says; and a line that the screen shows in a fixed-pitch face is printed in
// one, its words at whole character widths from the left margin that all such lines share, so
// that table columns line up on paper.
#pragma once

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>
#include <map>
#include <vector>

#include "support/printed_pdf.h"

namespace kv::test {

struct ShownLine {
    QString text;
    qreal points = 0;
    bool fixedPitch = false;
};

// The lines of `text` that hold words, with the size and pitch of the face of their first word.
inline std::vector<ShownLine> shownLines(const QTextDocument& text) {
    std::vector<ShownLine> lines;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed().isEmpty())
            continue;
        const int first = int(block.text().indexOf(QRegularExpression(QStringLiteral("\\S"))));
        QTextCharFormat format = block.charFormat();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() > block.position() + first) {
                format = fragment.charFormat();
                break;
            }
        }
        const QFont font = format.font().resolve(text.defaultFont());
        lines.push_back({block.text(), font.pointSizeF(), QFontInfo(font).fixedPitch()});
    }
    return lines;
}

// The printed lines of a report: the page number that closes each page is no line of it.
inline std::vector<PdfLine> printedReportLines(const QString& pdf) {
    std::vector<PdfLine> lines = pdfLines(pdf);
    std::vector<PdfLine> report;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool lastOfPage = i + 1 == lines.size() || lines[i + 1].page != lines[i].page;
        if (lastOfPage && lines[i].text() == QString::number(lines[i].page))
            continue;
        report.push_back(lines[i]);
    }
    return report;
}

// Where each word of `text` begins, in characters.
inline std::vector<int> wordStarts(const QString& text) {
    std::vector<int> starts;
    for (int i = 0; i < text.size(); ++i)
        if (!text[i].isSpace() && (i == 0 || text[i - 1].isSpace()))
            starts.push_back(i);
    return starts;
}

// The fixed-pitch lines of one size on paper.
struct Pitch {
    double advance = 0;  // the width of a character
    double margin = 0;   // where the lines begin
};

// What is wrong with the printed `paper` of the shown `line`; empty when nothing is. The `pitch`
// of a fixed-pitch line's size is set by the first such line with two words.
inline QString printFault(const ShownLine& line, const PdfLine& paper, Pitch& pitch) {
    if (paper.text() != line.text.simplified())
        return QStringLiteral("printed as \"%1\"").arg(paper.text());
    // A word's box is the face's ascent and descent: a little more than one em in a text face.
    constexpr double kLowest = 0.9, kHighest = 1.5;
    for (const PdfWord& word : paper.words) {
        const double height = word.box.height();
        if (height < kLowest * line.points || height > kHighest * line.points)
            return QStringLiteral("\"%1\" is %2 pt high").arg(word.text).arg(height);
    }
    if (!line.fixedPitch)
        return {};
    const std::vector<int> starts = wordStarts(line.text);
    if (pitch.advance == 0) {
        if (starts.size() < 2)
            return {};
        pitch.advance = (paper.words.back().box.left() - paper.words.front().box.left()) /
                        (starts.back() - starts.front());
        pitch.margin = paper.left() - starts.front() * pitch.advance;
        if (pitch.advance < 0.4 * line.points || pitch.advance > 0.8 * line.points)
            return QStringLiteral("characters %1 pt wide").arg(pitch.advance);
    }
    for (std::size_t w = 0; w < starts.size(); ++w) {
        const double expected = pitch.margin + starts[w] * pitch.advance;
        if (std::abs(paper.words[w].box.left() - expected) > 0.25)
            return QStringLiteral("\"%1\" at %2 pt, its column at %3 pt")
                .arg(paper.words[w].text)
                .arg(paper.words[w].box.left())
                .arg(expected);
    }
    return {};
}

inline void expectPrintedAsShown(const QString& pdf, const std::vector<ShownLine>& shown) {
    const std::vector<PdfFont> fonts = pdfFonts(pdf);
    EXPECT_FALSE(fonts.empty()) << "pdffonts finds no font";
    for (const PdfFont& font : fonts)
        EXPECT_TRUE(font.embedded) << font.name.toStdString() << " is not embedded";
    EXPECT_EQ(pdfRenderErrors(pdf), QString());

    const std::vector<PdfLine> printed = printedReportLines(pdf);
    ASSERT_FALSE(shown.empty());
    std::map<qreal, Pitch> pitches;  // fixed-pitch lines by size
    int faults = 0;
    for (std::size_t i = 0; i < std::min(printed.size(), shown.size()) && faults < 5; ++i) {
        const ShownLine& line = shown[i];
        const QString fault = printFault(line, printed[i], pitches[line.points]);
        if (fault.isEmpty())
            continue;
        ++faults;
        ADD_FAILURE() << QStringLiteral("line %1 \"%2\" (%3 pt%4) on page %5: %6")
                             .arg(i)
                             .arg(line.text)
                             .arg(line.points)
                             .arg(line.fixedPitch ? QStringLiteral(", fixed pitch") : QString())
                             .arg(printed[i].page)
                             .arg(fault)
                             .toStdString();
    }
    if (faults == 0) {
        EXPECT_EQ(printed.size(), shown.size()) << "lines printed and shown";
    }
}

}  // namespace kv::test
