// Windows placed and sized by their frame, as the class library's forms are: a form's Left,
// Top and Width are those of the whole window, title bar and borders included. Qt learns a
// window's frame only after the window manager has framed it; these ask the window manager for it
// beforehand, so that the first showing already lands where it should. Without a window manager
// the frame is nothing. Main thread only.
#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

namespace kv {

// The widths of the frame's left, top, right and bottom parts around the top-level `window`.
QMargins frameExtents(QWidget* window);

// Places the window so that its frame's top-left corner lies at `topLeft` (screen pixels).
void moveFrame(QWidget* window, QPoint topLeft);

// Places the window so that its frame is centred on the desktop of the primary screen.
void centreFrame(QWidget* window);

// Gives the window the outer width `width` (frame included); its height stays.
void setOuterWidth(QWidget* window, int width);

}  // namespace kv
