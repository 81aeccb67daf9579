/*
 * Paints a text cell and turns raw mouse events into its click, double-click and press signals.
 * Each setter stores its value and schedules a repaint only when the value changes. paintEvent
 * fills the background, then draws the outer bevel, the inner bevel and the border; each step
 * shrinks the rectangle, and the text goes in what is left. leftPressed_ ties a left press, or an
 * unanswered double-click press, to the release that completes a click.
 */
#include "platform/gui/static_text.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace kv {

StaticText::StaticText(QWidget* parent) : QWidget(parent) {}

StaticText::StaticText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void StaticText::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    update();
}

void StaticText::setColor(std::uint32_t windowsColor) {
    if (windowsColor == color_) {
        return;
    }
    color_ = windowsColor;
    update();
}

void StaticText::setFontColor(std::uint32_t windowsColor) {
    if (windowsColor == fontColor_) {
        return;
    }
    fontColor_ = windowsColor;
    update();
}

void StaticText::setAlignment(Qt::Alignment horizontal) {
    // Vertical flags are dropped, so calls that differ only in vertical bits compare equal here,
    // and paintEvent can add AlignVCenter itself.
    horizontal &= Qt::AlignHorizontal_Mask;
    if (horizontal == alignment_) {
        return;
    }
    alignment_ = horizontal;
    update();
}

void StaticText::setBorderStyle(Border border) {
    if (border == border_) {
        return;
    }
    border_ = border;
    update();
}

void StaticText::setBevelOuter(BevelCut cut) {
    if (cut == bevelOuter_) {
        return;
    }
    bevelOuter_ = cut;
    update();
}

void StaticText::setBevelInner(BevelCut cut) {
    if (cut == bevelInner_) {
        return;
    }
    bevelInner_ = cut;
    update();
}

QSize StaticText::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // The hint is the text's extent plus 6 pixels across and 4 down. For example, a 40-pixel-wide
    // text with a 16-pixel line height gives a hint of 46 by 20.
    return {fm.horizontalAdvance(text_) + 6, fm.height() + 4};
}

void StaticText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect r = rect();
    // Colours are resolved at paint time, so a stored desktop colour value follows the widget's
    // current palette.
    painter.fillRect(r, resolveColor(color_, pal));
    r = drawBevelEdge(painter, r, bevelOuter_, 1, pal);
    r = drawBevelEdge(painter, r, bevelInner_, 1, pal);
    if (border_ == Border::Sunken) {
        r = drawBevelEdge(painter, r, BevelCut::Lowered, 1, pal);
    } else if (border_ == Border::Single) {
        r = drawSingleEdge(painter, r, resolveColor(clWindowText, pal));
    }
    if (text_.isEmpty()) {
        return;
    }
    painter.setPen(isEnabled() ? resolveColor(fontColor_, pal)
                               : pal.color(QPalette::Disabled, QPalette::Text));
    painter.drawText(r.adjusted(1, 0, -1, 0), int(alignment_ | Qt::AlignVCenter), text_);
}

void StaticText::mousePressEvent(QMouseEvent* event) {
    leftPressed_ = event->button() == Qt::LeftButton;
    emit mouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
}

void StaticText::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press that started on this cell and a release that lands inside it. A
    // release outside clears the press without emitting clicked.
    const bool click = leftPressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = false;
    }
    if (click) {
        emit clicked(this);
    }
}

void StaticText::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        static const QMetaMethod doubleClickSignal =
            QMetaMethod::fromSignal(&StaticText::doubleClicked);
        const bool handled = isSignalConnected(doubleClickSignal);
        // With no receiver on doubleClicked, the second press is armed like an ordinary one, so
        // its release emits clicked. With a receiver, that release emits nothing.
        leftPressed_ = !handled;
        if (handled) {
            emit doubleClicked(this);
        }
    } else {
        leftPressed_ = false;
    }
    emit mouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
}

}  // namespace kv
