/*
 * Shows a message box, or first hands its description to the dialog seam, whose scripted answer is
 * mapped onto the offered buttons without any window being made. The private helpers translate
 * between the program's button sets, results and icons and Qt's standard buttons. They also fix
 * which result is the default and which comes from Esc, and the seam and the live box use the same
 * rules. In the live path the box is centred over its owner, keeps its text plain, and is widened
 * so that its whole caption fits.
 */
#include "platform/gui/message_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/gui/window_frame.h"

namespace kv {

namespace {

// True when `result` is among the buttons of `buttons`; YesNoCancel accepts every result except
// Ok.
bool offers(MsgButtons buttons, MsgResult result) {
    switch (buttons) {
        case MsgButtons::Ok:
            return result == MsgResult::Ok;
        case MsgButtons::OkCancel:
            return result == MsgResult::Ok || result == MsgResult::Cancel;
        case MsgButtons::YesNo:
            return result == MsgResult::Yes || result == MsgResult::No;
        case MsgButtons::YesNoCancel:
            return result != MsgResult::Ok;
    }
    // Only a value outside the four named sets reaches this line.
    return false;
}

MsgResult firstButton(MsgButtons buttons) {
    return (buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel) ? MsgResult::Ok
                                                                          : MsgResult::Yes;
}

// Esc gives Ok for a lone Ok, No for YesNo, and Cancel for OkCancel and YesNoCancel.
MsgResult escapeButton(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::YesNo:
            return MsgResult::No;
        default:
            return MsgResult::Cancel;
    }
}

// A scripted button counts only when the box offers it. With no button named, an accepted answer
// takes the first button, and anything else acts as Esc. Example: Yes scripted against OkCancel is
// not offered, and because a button was named the second test fails too, so the result is Cancel.
MsgResult scriptedResult(const DialogAnswer& answer, MsgButtons buttons) {
    if (answer.button && offers(buttons, *answer.button)) {
        return *answer.button;
    }
    if (!answer.button && answer.accepted) {
        return firstButton(buttons);
    }
    return escapeButton(buttons);
}

QMessageBox::StandardButton toQt(MsgResult result) {
    switch (result) {
        case MsgResult::Ok:
            return QMessageBox::Ok;
        case MsgResult::Cancel:
            return QMessageBox::Cancel;
        case MsgResult::Yes:
            return QMessageBox::Yes;
        case MsgResult::No:
            return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Any other code falls back to the escape result, so the caller only ever gets a button that the
// box offers.
MsgResult fromQt(int button, MsgButtons buttons) {
    switch (button) {
        case QMessageBox::Ok:
            return MsgResult::Ok;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        default:
            return escapeButton(buttons);
    }
}

}  // namespace

MsgResult messageBox(QWidget* owner, const QString& text, const QString& caption,
                     MsgButtons buttons, MsgIcon icon) {
    DialogRecord record;
    record.kind = DialogKind::MessageBox;
    record.owner = owner;
    record.caption = caption;
    record.text = text;
    record.buttons = buttons;
    record.icon = icon;
    // A seam answer replaces the box entirely, and no window is made.
    if (auto answer = respondToDialog(record)) {
        return scriptedResult(*answer, buttons);
    }

    // The text is left empty here and set only after the format is made plain.
    OwnerCentred<QMessageBox> box(qtIcon(icon), caption, QString(), qtButtons(buttons), owner);
    // Texts name files, folders and names from outside: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // The default and escape buttons follow the same rules as a scripted answer.
    box.setDefaultButton(toQt(firstButton(buttons)));
    box.setEscapeButton(toQt(escapeButton(buttons)));
    // The box sizes itself to its text and buttons; a question asked in the caption alone must
    // show whole in the title bar as well. A row of no height as wide as the caption needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        // Example: a caption needing 300 pixels in a grid with side margins of 10 and 10 gives a
        // 280-pixel row, so the box spans at least 300 with its margins.
        const int width = captionWidth(caption) - margins.left() - margins.right();
        // The spacer is placed in row 0 across every column; its zero height and fixed width only
        // raise the box's least width.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1,
                      grid->columnCount());
    }
    setCaption(&box, caption);
    // exec gives Qt's button code, which is mapped back to the program's results.
    return fromQt(box.exec(), buttons);
}

}  // namespace kv
