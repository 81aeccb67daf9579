/*
 * Each I/O line of the logic page is one byte of the configuration image, holding an
 * input-negative bit, an output-negative bit, a rising-edge bit, a falling-edge bit and a priority
 * field. These functions hold the byte rules, and the form maps their results onto cell colours
 * and button states. A set edge bit overrides the input level: the level then shows white and its
 * negative bit is kept clear.
 */
#include "editor/io_logic.h"

namespace editor {

namespace {

// Both edge bits together, for testing or clearing either edge in one step.
constexpr std::uint8_t kEdgeBits = IoLogicBits::risingEdge | IoLogicBits::fallingEdge;
// Priorities run 1..7; zero is never kept, because showIoLine turns it into 1.
constexpr int kMaxIoPriority = 7;

// Sets the bit when on is true and clears it otherwise, leaving every other bit of the byte
// unchanged.
std::uint8_t assignBit(std::uint8_t line, std::uint8_t bit, bool on) {
    return static_cast<std::uint8_t>(on ? line | bit : line & ~bit);
}

}  // namespace

// A view into the image's own bytes at the ioLogic offset, so writes through it change the image
// directly.
IoLines ioLines(TConfigImage& image) {
    return IoLines(image.bytes.data() + ConfigOffset::ioLogic, kIoLineCount);
}

// Takes the byte by reference because a zero priority is repaired to 1 in place. Showing a line
// can therefore change the image without EditorModified being set.
IoLineShown showIoLine(std::uint8_t& line) {
    IoLineShown shown;
    if ((line & kEdgeBits) != 0) {
        shown.level = CellState::White;
        shown.risingDown = (line & IoLogicBits::risingEdge) != 0;
        shown.fallingDown = (line & IoLogicBits::fallingEdge) != 0;
    } else {
        shown.level = (line & IoLogicBits::inputNegative) != 0 ? CellState::Red : CellState::Green;
    }
    if ((line & IoLogicBits::priorityMask) == 0) {
        line = withIoPriority(line, 1);
    }
    shown.priority = line & IoLogicBits::priorityMask;
    shown.output = (line & IoLogicBits::outputNegative) != 0 ? CellState::Red : CellState::Green;
    return shown;
}

// If any line has the bit, it is cleared on every line; otherwise it is set on every line. For
// example, one set line among the rest means one click clears the whole row.
void toggleContactRow(IoLines lines, std::uint8_t bit) {
    bool anySet = false;
    for (const std::uint8_t line : lines) {
        anySet = anySet || (line & bit) != 0;
    }
    for (std::uint8_t& line : lines) {
        line = assignBit(line, bit, !anySet);
    }
}

CellState nextLogicCellState(CellState current) {
    return current == CellState::Green ? CellState::Red : CellState::Green;
}

// A level click cancels edge triggering: both edge bits are cleared, so the line reverts to plain
// level logic.
std::uint8_t levelCellClicked(std::uint8_t line, CellState state) {
    line = assignBit(line, IoLogicBits::inputNegative, state == CellState::Red);
    return static_cast<std::uint8_t>(line & ~kEdgeBits);
}

std::uint8_t outputCellClicked(std::uint8_t line, CellState state) {
    return assignBit(line, IoLogicBits::outputNegative, state == CellState::Red);
}

// Pressing an edge button sets that edge and clears input-negative, and the level shows white.
// Releasing it clears only that edge. If the other edge is still down, level stays empty and the
// cell remains white.
EdgeClick edgeButtonClicked(std::uint8_t line, std::uint8_t edgeBit, bool down, bool otherDown) {
    EdgeClick click;
    if (down) {
        click.level = CellState::White;
        line = assignBit(line, IoLogicBits::inputNegative, false);
        line = assignBit(line, edgeBit, true);
    } else {
        line = assignBit(line, edgeBit, false);
        if (!otherDown) {
            click.level = CellState::Green;
            line = assignBit(line, IoLogicBits::inputNegative, false);
        }
    }
    click.line = line;
    return click;
}

// Counts up and wraps: 6 gives 7, and 7 gives 1.
int nextIoPriority(int shown) {
    const int next = shown + 1;
    return next > kMaxIoPriority ? 1 : next;
}

// Keeps every bit outside the priority mask. Bits of priority that fall outside the mask are
// dropped.
std::uint8_t withIoPriority(std::uint8_t line, int priority) {
    return static_cast<std::uint8_t>((line & ~IoLogicBits::priorityMask) |
                                     (priority & IoLogicBits::priorityMask));
}

}  // namespace editor
