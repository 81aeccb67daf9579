// The rules of the IN/OUT logic page apart from its cells: one byte per I/O line (bits 0-2 input
// priority, 3 input negative level, 4 rising edge, 5 falling edge, 7 output negative logic; bit 6
// is never written). An input with an edge bit is in edge mode and its level cell is white.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "data/config_image.h"
#include "editor/cell_colors.h"

namespace editor {

using IoLines = std::span<std::uint8_t, kIoLineCount>;

// The 36 I/O-line bytes of an image.
IoLines ioLines(TConfigImage& image);

struct IoLineShown {
    CellState level = CellState::Green;  // white in edge mode, red for negative, green positive
    bool risingDown = false;
    bool fallingDown = false;
    int priority = 1;
    CellState output = CellState::Green;  // red for negative, green positive
};

// What a line shows; a priority of 0 is shown and written back as 1.
IoLineShown showIoLine(std::uint8_t& line);

// The contact row headers: when no line has `bit` (bit 3 inputs, bit 7 outputs) it is set in all
// 36, otherwise cleared in all 36. The other bits are untouched.
void toggleContactRow(IoLines lines, std::uint8_t bit);

// A level or output cell's next colour: red after green, green after anything else.
CellState nextLogicCellState(CellState current);

// A level cell turned `state`: red sets bit 3, green clears it; both leave edge mode.
std::uint8_t levelCellClicked(std::uint8_t line, CellState state);
// An output cell turned `state`: red sets bit 7, green clears it.
std::uint8_t outputCellClicked(std::uint8_t line, CellState state);

struct EdgeClick {
    std::uint8_t line = 0;
    std::optional<CellState> level;  // the level cell's new colour, when it changes
};

// An edge button (edgeBit: bit 4 rising or bit 5 falling) after its click left it `down`;
// `otherDown` is the input's other edge button. Down: edge mode (level white, bit 3 cleared,
// the edge bit set). Up: the edge bit cleared, and when the other button is up too the input
// returns to positive level logic (green, bit 3 cleared).
EdgeClick edgeButtonClicked(std::uint8_t line, std::uint8_t edgeBit, bool down, bool otherDown);

// A priority cell click: the number shown + 1, above 7 back to 1.
int nextIoPriority(int shown);
std::uint8_t withIoPriority(std::uint8_t line, int priority);

}  // namespace editor
