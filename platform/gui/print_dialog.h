// The print dialog: the user chooses a printer and its settings in `printer`.
#pragma once

class QPrinter;
class QWidget;

namespace kv {

// True when the user confirmed; the caller then prints on `printer`. A scripted answer with a
// file name turns the printer into a PDF writer of that file.
bool printDialog(QPrinter& printer, QWidget* owner);

}  // namespace kv
