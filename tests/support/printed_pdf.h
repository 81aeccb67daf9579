// A printed PDF file as poppler-utils read it: its fonts and whether each is embedded (pdffonts),
// what rendering its pages says (pdftoppm), and its words with their boxes in lines
// (pdftotext -bbox). A sound file renders without a word on the error output.
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <utility>
#include <vector>

namespace kv::test {

struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    run.finished = process.waitForFinished(60000);
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

struct PdfFont {
    QString name;
    bool embedded = false;
};

// The fonts the file uses; empty when pdffonts cannot read it.
inline std::vector<PdfFont> pdfFonts(const QString& file) {
    const ToolRun run = runTool(QStringLiteral("pdffonts"), {file});
    std::vector<PdfFont> fonts;
    if (!run.finished || run.exitCode != 0)
        return fonts;
    // name type... encoding emb sub uni object ID: the columns from the right are fixed.
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(' ', Qt::SkipEmptyParts);
        if (cells.size() >= 7)
            fonts.push_back({cells.front(), cells[cells.size() - 5] == QLatin1String("yes")});
    }
    return fonts;
}

// What pdftoppm says while it renders every page (nothing for a sound file), and whether it
// rendered them.
inline QString pdfRenderErrors(const QString& file) {
    QTemporaryDir pages;
    const ToolRun run =
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), file,
                                             QDir(pages.path()).filePath(QStringLiteral("page"))});
    QString errors = QString::fromUtf8(run.err).trimmed();
    if (!run.finished || run.exitCode != 0)
        errors += QStringLiteral("\npdftoppm ended with %1").arg(run.exitCode);
    return errors.trimmed();
}

// Writes the first `pages` pages as `prefix`-N.png at 100 dpi, for a person to look at.
inline bool pdfPagesAsPictures(const QString& file, const QString& prefix, int pages) {
    const ToolRun run = runTool(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QString::number(pages), file, prefix});
    return run.finished && run.exitCode == 0;
}

struct PdfWord {
    QString text;
    QRectF box;  // points, from the page's top left
};

// The words that stand on one baseline of one page, from left to right.
struct PdfLine {
    int page = 0;  // from 1
    std::vector<PdfWord> words;

    QString text() const {
        QStringList texts;
        for (const PdfWord& word : words)
            texts << word.text;
        return texts.join(' ');
    }
    qreal left() const { return words.empty() ? 0 : words.front().box.left(); }
};

// Every line of the file, page by page from the top; empty when pdftotext cannot read it.
inline std::vector<PdfLine> pdfLines(const QString& file) {
    const ToolRun run =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    std::vector<PdfLine> lines;
    if (!run.finished || run.exitCode != 0)
        return lines;
    // Words of one line share the bottom of their boxes: one face and size, one baseline.
    QMap<std::pair<int, qint64>, PdfLine> byBaseline;
    QXmlStreamReader xml(run.out);
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto at = [&](const char* name) {
                return xml.attributes().value(QLatin1String(name)).toDouble();
            };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            PdfLine& line = byBaseline[{page, qRound64(box.bottom() * 100)}];
            line.page = page;
            // A ligature the face set ("fi") reads as its letters.
            line.words.push_back(
                {xml.readElementText().normalized(QString::NormalizationForm_KC), box});
        }
    }
    for (PdfLine& line : byBaseline) {
        std::sort(line.words.begin(), line.words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace kv::test
