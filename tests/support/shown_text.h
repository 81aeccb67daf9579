// What the user sees of a text that Qt might take for rich text: a label's text as drawn, and the
// tool tip that comes up where the mouse rests.
#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>
#include <optional>

namespace kv::test {

// The text a label draws: its text, or what remains of it as rich text.
inline QString drawnText(const QLabel* label) {
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The tool tip on the screen, or nothing.
inline QLabel* shownToolTip() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<QLabel*>(top);
        if (tip != nullptr && tip->objectName() == "qtooltip_label" && tip->isVisible())
            return tip;
    }
    return nullptr;
}

// The user rests the mouse on `widget` at `at` (its centre unless told): the tool tip that comes
// up, as drawn. The tip is drawn once, as the screen would (laying out a rich text loads the
// images it names).
inline QString hover(QWidget* widget, std::optional<QPoint> at = std::nullopt) {
    QToolTip::hideText();
    const QPoint point = at.value_or(widget->rect().center());
    QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
    QLabel* tip = shownToolTip();
    if (tip == nullptr)
        return QStringLiteral("(no tool tip)");
    tip->grab();
    return drawnText(tip);
}

}  // namespace kv::test
