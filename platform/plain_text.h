// Text from outside the programs (names from the list files, file and folder paths, descriptions
// read from a card, the version block's strings) shown as it is. Qt takes a text that looks like
// HTML for rich text: "<b>" would turn bold, and an <img> makes the main thread open the file it
// names, which blocks it for good on a FIFO. Labels and boxes take Qt::PlainText; a tool tip has
// no such setting, so its text is escaped when it is shown.
#pragma once

#include <QString>

class QCoreApplication;
class QWidget;

namespace kv {

// Rich text that shows `text` literally, its line breaks and runs of blanks kept.
QString literalRichText(const QString& text);

// Sets the widget's tool tip to `text` and has it shown literally, then and after any later
// setToolTip on the widget; toolTip() gives the text as given.
void setPlainToolTip(QWidget* widget, const QString& text);

// Every message box shown in the application shows its texts as plain text, the boxes that Qt's
// own dialogs make included: a file dialog puts the name typed or chosen into its "not found"
// box and its delete question. Installed once, where the application starts.
void showMessageBoxesAsPlainText(QCoreApplication& application);

}  // namespace kv
