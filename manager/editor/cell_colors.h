// The editor's grids keep their state in their cells' colours (Windows values): a click reads the
// colour to find the next state. These are the colours and the states they stand for.
#pragma once

#include <cstdint>

#include "platform/gui/vcl_colors.h"

namespace editor {

inline constexpr std::uint32_t kCellWhite = kv::clWhite;
inline constexpr std::uint32_t kCellGreen = 0x40FF40;  // red 0x40, green 0xFF, blue 0x40
inline constexpr std::uint32_t kCellRed = kv::clRed;

enum class CellState { White, Green, Red, Other };

constexpr CellState cellStateOf(std::uint32_t color) {
    switch (color) {
        case kCellWhite:
            return CellState::White;
        case kCellGreen:
            return CellState::Green;
        case kCellRed:
            return CellState::Red;
        default:
            return CellState::Other;
    }
}

// Other has no colour of its own: it is painted white.
constexpr std::uint32_t colorOf(CellState state) {
    switch (state) {
        case CellState::Green:
            return kCellGreen;
        case CellState::Red:
            return kCellRed;
        default:
            return kCellWhite;
    }
}

}  // namespace editor
