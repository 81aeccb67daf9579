/*
 * Converts a 0x00BBGGRR value into a QColor, ignoring the high byte.
 */
#include "platform/gui/win_color.h"

namespace kv {

QColor fromWindowsColor(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace kv
