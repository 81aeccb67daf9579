/*
 * Converts value-cell numbers into the texts the cells show, and turns those texts back into the
 * default a dialog offers. Dialog answers are checked against a range, and askCellValue shows the
 * input box again until parseCellAnswer accepts one.
 */
#include "editor/value_cells.h"

#include "data/config_image.h"
#include "platform/gui/input_box.h"

namespace editor {

QString msgNumberText(int value) {
    return value == 0 ? QStringLiteral("None") : QString::number(value);
}

QString outEventText(int value) {
    switch (value) {
        case OutEventValue::none:
            return QStringLiteral("None");
        case OutEventValue::resetMaster:
            return QStringLiteral("Master");
        case OutEventValue::resetSystem:
            return QStringLiteral("System");
        default:
            return QString::number(value);
    }
}

bool outEventShowsReset(int value) {
    return value == OutEventValue::resetMaster || value == OutEventValue::resetSystem;
}

// This reverses the names outEventText gives, so a dialog always starts from a number.
QString offeredValue(const QString& cellText) {
    if (cellText == QLatin1String("None")) {
        return QStringLiteral("0");
    }
    if (cellText == QLatin1String("Master")) {
        return QString::number(OutEventValue::resetMaster);
    }
    if (cellText == QLatin1String("System")) {
        return QString::number(OutEventValue::resetSystem);
    }
    return cellText;
}

std::optional<int> parseCellAnswer(const QString& answer, int min, int max) {
    long long value = 0;
    for (const QChar ch : answer) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + (ch.unicode() - '0');
        // With max 127, "0042" gives 42 and "128" fails at its last digit.
        if (value > max) {
            return std::nullopt;  // also keeps the sum from growing without bound
        }
    }
    // An empty answer is 0 here, so a dialog with min 1, such as the priority dialog, refuses it.
    if (value < min) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

CellAnswer askCellValue(const CellDialog& dialog, const QString& offered) {
    const QString caption = QString::fromLatin1(dialog.caption);
    const QString prompt = QString::fromLatin1(dialog.prompt);
    for (;;) {
        const QString answer = kv::inputBox(caption, prompt, offered);
        if (const std::optional<int> value = parseCellAnswer(answer, dialog.min, dialog.max)) {
            // `changed` compares texts: "07" against an offered "7" counts as a change although
            // the value is the same.
            return {*value, answer != offered};
        }
    }
}

}  // namespace editor
