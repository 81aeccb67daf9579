// What the window placement needs of X11 beyond Qt: the frame the window manager will draw
// around a window that it has not framed yet, and an empty window name; and whether the display
// is still there. Off X11 these calls give nothing and do nothing. Main thread only.
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace kv::x11 {

// The frame extents (left, top, right, bottom) the window manager gives `window`, a top-level
// widget whose native window is created if need be. A framed window's are read; otherwise the
// window manager is asked for them (_NET_REQUEST_FRAME_EXTENTS) and its answer awaited for a
// moment. Nothing off X11, without a window manager that announces frame extents, or when it
// does not answer in time.
std::optional<QMargins> frameExtents(QWidget* window);

// Gives the window the empty name (_NET_WM_NAME), which Qt replaces by the program's name.
void clearWindowName(QWidget* window);

// True when the program's connection to its X server has broken (the server has ended, the
// display is lost). False off X11.
bool displayConnectionBroken();

}  // namespace kv::x11
