#include "editor/edge_glyphs.h"

#include <QPainter>
#include <QPolygon>

namespace editor {

namespace {

constexpr int kWidth = 9;
constexpr int kHeight = 13;
constexpr int kLow = 11;  // the signal's low level
constexpr int kHigh = 1;  // its high level
constexpr int kStep = 4;  // where it changes

// The step up; the falling edge is its mirror image left to right.
QPixmap drawEdge(bool rising) {
    QPixmap glyph(kWidth, kHeight);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    const int before = rising ? kLow : kHigh;
    const int after = rising ? kHigh : kLow;
    painter.drawLine(0, before, kStep, before);
    painter.drawLine(kStep, kLow, kStep, kHigh);
    painter.drawLine(kStep, after, kWidth - 1, after);
    // The arrowhead on the step, pointing the way the signal goes.
    const int tip = rising ? 4 : kHeight - 5;
    const int base = rising ? tip + 2 : tip - 2;
    painter.setBrush(Qt::black);
    painter.drawPolygon(
        QPolygon({QPoint(kStep, tip), QPoint(kStep - 2, base), QPoint(kStep + 2, base)}));
    return glyph;
}

}  // namespace

QPixmap risingEdgeGlyph() {
    return drawEdge(true);
}

QPixmap fallingEdgeGlyph() {
    return drawEdge(false);
}

}  // namespace editor
