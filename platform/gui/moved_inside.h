// Where a window's frame goes to lie on the desktop: moved by as little as puts it inside.
#pragma once

#include <QRect>

namespace kv {

// `outer` moved by the least amount that puts it inside `area`; unmoved when it lies inside
// already. A rectangle wider or taller than `area` lies at its left or top edge, so that the
// title bar and the window's left side stay on the desktop.
QRect movedInside(const QRect& outer, const QRect& area);

}  // namespace kv
