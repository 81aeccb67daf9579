/*
 * Paints panels as a resolved background colour with an outer ring, then an inner ring inside it.
 * Bevel frames get a single lowered ring and no background. The setters repaint only when a value
 * changes.
 */
#include "platform/gui/vcl_panel.h"

#include <QPainter>

namespace kv {

namespace {

constexpr int kBevelWidth = 1;

}  // namespace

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

void VclPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect r = rect();
    painter.fillRect(r, resolveColor(color_, pal));
    r = drawBevelEdge(painter, r, bevelOuter_, kBevelWidth, pal);
    // The rectangle inside the inner ring is not kept, since the panel draws nothing further.
    drawBevelEdge(painter, r, bevelInner_, kBevelWidth, pal);
}

Bevel::Bevel(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widgets underneath, since this widget only draws an edge.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawBevelEdge(painter, rect(), BevelCut::Lowered, kBevelWidth, palette());
}

}  // namespace kv
