/*
 * Runs the print dialog on the caller's printer, or takes a scripted answer from the dialog seam,
 * keyed by the document's name, without showing anything.
 */
#include "platform/gui/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/gui/dialog_seam.h"
#include "platform/gui/window_frame.h"

namespace kv {

bool printDialog(QPrinter& printer, QWidget* owner) {
    DialogRecord record;
    record.kind = DialogKind::Print;
    record.owner = owner;
    record.caption = printer.docName();
    if (auto answer = respondToDialog(record)) {
        if (!answer->accepted) {
            return false;
        }
        // An empty text leaves the printer's settings as they were.
        if (!answer->text.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(answer->text);
        }
        return true;
    }
    OwnerCentred<QPrintDialog> dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kv
