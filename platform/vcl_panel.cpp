/*
 * Both widgets paint themselves from their own state, and each setter repaints only when the value
 * changes. VclPanel fills its colour, then draws the outer bevel, the border gap, the inner bevel
 * and a centred caption. Bevel draws two-tone lines from the palette's Light and Dark colours.
 */
#include "platform/vcl_panel.h"

#include <QPainter>

namespace kv {

VclPanel::VclPanel(QWidget* parent) : QWidget(parent) {}

void VclPanel::setColor(std::uint32_t windowsColor) {
    if (windowsColor != color_) {
        color_ = windowsColor;
        update();
    }
}

void VclPanel::setBevelOuter(BevelCut cut) {
    if (cut != bevelOuter_) {
        bevelOuter_ = cut;
        update();
    }
}

void VclPanel::setBevelInner(BevelCut cut) {
    if (cut != bevelInner_) {
        bevelInner_ = cut;
        update();
    }
}

void VclPanel::setBevelWidth(int width) {
    if (width != bevelWidth_) {
        bevelWidth_ = width;
        update();
    }
}

void VclPanel::setBorderWidth(int width) {
    if (width != borderWidth_) {
        borderWidth_ = width;
        update();
    }
}

void VclPanel::setCaption(const QString& caption) {
    if (caption != caption_) {
        caption_ = caption;
        update();
    }
}

void VclPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect r = rect();
    painter.fillRect(r, resolveColor(color_, pal));
    // The rect that drawBevelEdge returns becomes the area for the next step.
    r = drawBevelEdge(painter, r, bevelOuter_, bevelWidth_, pal);
    // For example, borderWidth 2 shrinks the rect by 2 on every side, so a rect 98 wide becomes 94
    // wide before the inner bevel.
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    r = drawBevelEdge(painter, r, bevelInner_, bevelWidth_, pal);
    if (!caption_.isEmpty()) {
        painter.setPen(
            pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(r, Qt::AlignCenter, caption_);
    }
}

Bevel::Bevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::setShape(Shape shape) {
    if (shape != shape_) {
        shape_ = shape;
        update();
    }
}

void Bevel::setStyle(BevelCut style) {
    // None becomes Lowered before the comparison, so setStyle(None) on a lowered bevel does not
    // repaint.
    if (style == BevelCut::None) {
        style = BevelCut::Lowered;
    }
    if (style != style_) {
        style_ = style;
        update();
    }
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QColor light = pal.color(QPalette::Active, QPalette::Light);
    const QColor dark = pal.color(QPalette::Active, QPalette::Dark);
    // Raised draws light then dark, and Lowered swaps the two.
    const bool raised = style_ == BevelCut::Raised;
    const QColor first = raised ? light : dark;
    const QColor second = raised ? dark : light;
    const QRect r = rect();
    switch (shape_) {
        case Shape::Box:
            drawBevelEdge(painter, r, style_, 1, pal);
            break;
        case Shape::Frame:
            // Etched: two offset rings.
            painter.setPen(first);
            // The first ring stops 2 pixels short of the right and bottom edges, and the second
            // starts 1 pixel in. Together they give the etched offset.
            painter.drawRect(r.adjusted(0, 0, -2, -2));
            painter.setPen(second);
            painter.drawRect(r.adjusted(1, 1, -1, -1));
            break;
        case Shape::TopLine:
        case Shape::BottomLine: {
            // BottomLine starts one pixel above bottom(), so its second line at y + 1 still falls
            // inside the widget.
            const int y = shape_ == Shape::TopLine ? r.top() : r.bottom() - 1;
            painter.setPen(first);
            painter.drawLine(r.left(), y, r.right(), y);
            painter.setPen(second);
            painter.drawLine(r.left(), y + 1, r.right(), y + 1);
            break;
        }
        case Shape::LeftLine:
        case Shape::RightLine: {
            const int x = shape_ == Shape::LeftLine ? r.left() : r.right() - 1;
            painter.setPen(first);
            painter.drawLine(x, r.top(), x, r.bottom());
            painter.setPen(second);
            painter.drawLine(x + 1, r.top(), x + 1, r.bottom());
            break;
        }
        case Shape::Spacer:
            break;
    }
}

}  // namespace kv
