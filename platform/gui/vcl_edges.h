// One-pixel edges in the class library's look (bevels of panels, static texts and bevel frames).
#pragma once

#include <QPalette>
#include <QRect>

class QPainter;

namespace kv {

enum class BevelCut { None, Lowered, Raised };

// Draws `width` rings of the edge inside `rect`; returns the rectangle inside them.
QRect drawBevelEdge(QPainter& painter, QRect rect, BevelCut cut, int width,
                    const QPalette& palette);

// A plain one-pixel line of `color` around the inside of `rect`; returns the rectangle inside it.
QRect drawSingleEdge(QPainter& painter, QRect rect, const QColor& color);

}  // namespace kv
