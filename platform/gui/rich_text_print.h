// Printing a rich text as the rich-text control prints it: the whole text, each line with its
// own size and attributes, on the printer chosen. Faces that serve the screen but have no
// outlines (fonts.h) go to paper as a printable face of their kind, so the page holds only
// faces it can embed and every line comes out at its size.
#pragma once

#include <memory>

class QPrinter;
class QTextDocument;

namespace kv {

// A copy of `text` whose every face prints (printableFont); the text itself is left as it is.
std::unique_ptr<QTextDocument> printableCopy(const QTextDocument& text);

// Prints printableCopy(text) on `printer`.
void printRichText(const QTextDocument& text, QPrinter& printer);

}  // namespace kv
