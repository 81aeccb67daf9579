/*
 * Lets the style draw the push button without its text, then draws the caption itself,
 * word-wrapped and centred inside a 3-pixel margin.
 */
#include "platform/gui/wrap_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace kv {

namespace {

constexpr int kTextMargin = 3;

}  // namespace

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Clearing the text keeps the style from drawing an unwrapped copy of the caption under the
    // wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect r = rect().adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
    if (option.state & QStyle::State_Sunken) {
        // A pressed button's caption shifts one pixel right and one pixel down.
        r.translate(1, 1);
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
}

}  // namespace kv
