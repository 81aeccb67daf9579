/*
 * Draws one-pixel edge rings inside rectangles and returns the area left inside them. Callers
 * stack bevels and borders by feeding each returned rectangle into the next call.
 */
#include "platform/gui/vcl_edges.h"

#include <QPainter>

namespace kv {

namespace {

// The top and left lines take the first colour, and the right and bottom lines the second. The
// top-right and bottom-left corner pixels are drawn twice and end up in the second colour.
void drawRing(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(bottomRight);
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

}  // namespace

QRect drawBevelEdge(QPainter& painter, QRect rect, BevelCut cut, int width,
                    const QPalette& palette) {
    if (cut == BevelCut::None || width <= 0) {
        return rect;
    }
    const QColor light = palette.color(QPalette::Active, QPalette::Light);
    const QColor dark = palette.color(QPalette::Active, QPalette::Dark);
    // Rings stop once the rectangle is one pixel across or less. A 3-pixel-wide rectangle asked
    // for 5 rings gets one ring and returns width 1.
    for (int i = 0; i < width && rect.width() > 1 && rect.height() > 1; ++i) {
        if (cut == BevelCut::Raised) {
            drawRing(painter, rect, light, dark);
        } else {
            drawRing(painter, rect, dark, light);
        }
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

QRect drawSingleEdge(QPainter& painter, QRect rect, const QColor& color) {
    if (rect.width() <= 1 || rect.height() <= 1) {
        return rect;
    }
    drawRing(painter, rect, color, color);
    return rect.adjusted(1, 1, -1, -1);
}

}  // namespace kv
