// Colours are kept as Windows colour values 0x00BBGGRR (red in the low byte); this is the one
// place that turns them into Qt colours.
#pragma once

#include <QColor>
#include <cstdint>

namespace kv {

QColor fromWindowsColor(std::uint32_t bgr);

}  // namespace kv
