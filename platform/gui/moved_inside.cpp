#include "platform/gui/moved_inside.h"

#include <algorithm>

namespace kv {

QRect movedInside(const QRect& outer, const QRect& area) {
    // The far edge first, then the near one, which wins for a rectangle larger than the area.
    const int left =
        std::max(std::min(outer.left(), area.right() + 1 - outer.width()), area.left());
    const int top = std::max(std::min(outer.top(), area.bottom() + 1 - outer.height()), area.top());
    return QRect(QPoint(left, top), outer.size());
}

}  // namespace kv
