#include "platform/gui/rich_text_print.h"

#include <QHash>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#include "platform/gui/fonts.h"

namespace kv {

namespace {

// The printable font of each font of one text: a report has thousands of lines in a few fonts.
class PaperFonts {
  public:
    QFont operator()(const QFont& font) {
        const QString key = font.key();
        auto found = fonts_.constFind(key);
        if (found == fonts_.constEnd())
            found = fonts_.insert(key, printableFont(font));
        return *found;
    }

  private:
    QHash<QString, QFont> fonts_;
};

struct Span {
    int position = 0;
    int length = 0;
    QTextCharFormat format;
};

}  // namespace

std::unique_ptr<QTextDocument> printableCopy(const QTextDocument& text) {
    std::unique_ptr<QTextDocument> copy(text.clone());
    copy->setUndoRedoEnabled(false);
    PaperFonts paper;
    // What a format leaves unset comes from the text's default font, as on the screen.
    const QFont base = text.defaultFont();
    const auto onPaper = [&](QTextCharFormat format) {
        format.setFont(paper(format.font().resolve(base)), QTextCharFormat::FontPropertiesAll);
        return format;
    };

    // Formats are collected first: setting them merges fragments under the walk.
    std::vector<Span> blocks;
    std::vector<Span> spans;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        // The block's own format sets the height of an empty line.
        blocks.push_back({block.position(), 0, block.charFormat()});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            spans.push_back({fragment.position(), fragment.length(), fragment.charFormat()});
        }
    }
    QTextCursor cursor(copy.get());
    cursor.beginEditBlock();
    for (const Span& block : blocks) {
        cursor.setPosition(block.position);
        cursor.setBlockCharFormat(onPaper(block.format));
    }
    for (const Span& span : spans) {
        cursor.setPosition(span.position);
        cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(onPaper(span.format));
    }
    cursor.endEditBlock();
    // Page numbers are drawn in the default font.
    copy->setDefaultFont(paper(base));
    return copy;
}

void printRichText(const QTextDocument& text, QPrinter& printer) {
    printableCopy(text)->print(&printer);
}

}  // namespace kv
