// Text from outside the programs (names from the list files, file and folder paths, descriptions
// read from a card, the version block's strings, a printer's settings) shown as it is. Qt takes a
// text that looks like HTML for rich text: "<b>" would turn bold, and an <img> makes the main
// thread open the file it names, which blocks it for good on a FIFO. The programs' own labels
// take Qt::PlainText where they show such text; what Qt shows by itself is made plain here.
#pragma once

class QCoreApplication;

namespace kv {

// Every tool tip shown in the application is plain text, whatever gave it (a widget's toolTip(),
// the tip of a view's item from its model, a tab's), and so is every label of Qt's own dialogs
// (file, print, input and message boxes and the dialogs they open), the text Qt puts into it
// later included. Each is turned plain as it is polished, before its first layout, which is when
// a rich text would load the images it names. Installed once, where the application starts.
void installPlainTextFilter(QCoreApplication& application);

}  // namespace kv
