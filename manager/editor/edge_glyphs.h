// The pictures of a rising edge (a step up with an up arrow) and a falling edge (a step down with
// a down arrow), drawn once in black on a transparent ground for the edge buttons.
#pragma once

#include <QPixmap>

namespace editor {

QPixmap risingEdgeGlyph();
QPixmap fallingEdgeGlyph();

}  // namespace editor
