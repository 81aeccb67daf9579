/*
 * Tests the editor's functions for one IO line byte: how showIoLine splits it into level, edge
 * buttons, priority and output, repairing a zero priority in the stored byte, and what each click
 * writes back. The expected bytes fix the layout: bit 3 the red level, bits 4 and 5 the rising and
 * falling edges, bit 7 the red output, and the low three bits the priority from 1 to 7.
 */
#include "editor/io_logic.h"

#include <gtest/gtest.h>

namespace {

using editor::CellState;

TEST(IoLogicRules, BytesAsShown) {
    const struct {
        std::uint8_t byte;
        CellState level;
        bool rising, falling;
        int priority;
        CellState output;
        std::uint8_t stored;
    } cases[] = {
        {0x00, CellState::Green, false, false, 1, CellState::Green, 0x01},  // priority repaired
        {0x8B, CellState::Red, false, false, 3, CellState::Red, 0x8B},
        {0x3A, CellState::White, true, true, 2, CellState::Green, 0x3A},  // edge mode hides bit 3
        {0x17, CellState::White, true, false, 7, CellState::Green, 0x17},
        {0xA8, CellState::White, false, true, 1, CellState::Red, 0xA9},
        {0x40, CellState::Green, false, false, 1, CellState::Green, 0x41},  // bit 6 kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        std::uint8_t line = c.byte;
        const editor::IoLineShown shown = editor::showIoLine(line);
        EXPECT_EQ(shown.level, c.level);
        EXPECT_EQ(shown.risingDown, c.rising);
        EXPECT_EQ(shown.fallingDown, c.falling);
        EXPECT_EQ(shown.priority, c.priority);
        EXPECT_EQ(shown.output, c.output);
        EXPECT_EQ(line, c.stored);
    }
}

TEST(IoLogicRules, ContactRowClearsWhenAnyLineHasTheBitAndSetsOtherwise) {
    std::array<std::uint8_t, kIoLineCount> lines{};
    lines.fill(0x31);  // both edges, priority 1
    lines[2] |= IoLogicBits::inputNegative;
    lines[6] |= IoLogicBits::inputNegative;
    editor::toggleContactRow(lines, IoLogicBits::inputNegative);
    for (const std::uint8_t line : lines) {
        EXPECT_EQ(line, 0x31);
    }
    editor::toggleContactRow(lines, IoLogicBits::inputNegative);
    for (const std::uint8_t line : lines) {
        EXPECT_EQ(line, 0x39);  // edge bits untouched
    }
    editor::toggleContactRow(lines, IoLogicBits::outputNegative);
    for (const std::uint8_t line : lines) {
        EXPECT_EQ(line, 0xB9);
    }
}

TEST(IoLogicRules, LevelAndOutputCells) {
    // Green and Red swap; any other state, white included, becomes Green.
    EXPECT_EQ(editor::nextLogicCellState(CellState::Green), CellState::Red);
    EXPECT_EQ(editor::nextLogicCellState(CellState::Red), CellState::Green);
    EXPECT_EQ(editor::nextLogicCellState(CellState::White), CellState::Green);
    EXPECT_EQ(editor::nextLogicCellState(CellState::Other), CellState::Green);
    // A level click leaves edge mode whatever colour it gives.
    EXPECT_EQ(editor::levelCellClicked(0x3A, CellState::Green), 0x02);
    EXPECT_EQ(editor::levelCellClicked(0x32, CellState::Red), 0x0A);
    EXPECT_EQ(editor::levelCellClicked(0x8F, CellState::Green), 0x87);
    // An output click sets or clears bit 7 alone: 0x3A and 0xBA turn into each other.
    EXPECT_EQ(editor::outputCellClicked(0x3A, CellState::Red), 0xBA);
    EXPECT_EQ(editor::outputCellClicked(0xBA, CellState::Green), 0x3A);
}

// Rising pressed, falling pressed, rising released, falling released.
TEST(IoLogicRules, EdgeButtonsInAndOutOfEdgeMode) {
    const auto rising = IoLogicBits::risingEdge;
    const auto falling = IoLogicBits::fallingEdge;
    // The last two arguments are the rising and falling button states after the click; from 0x0A,
    // pressing rising clears bit 3 and sets bit 4, giving 0x12.
    editor::EdgeClick click = editor::edgeButtonClicked(0x0A, rising, true, false);
    EXPECT_EQ(click.line, 0x12);  // bit 3 cleared, bit 4 set
    EXPECT_EQ(click.level, CellState::White);
    click = editor::edgeButtonClicked(click.line, falling, true, true);
    EXPECT_EQ(click.line, 0x32);
    EXPECT_EQ(click.level, CellState::White);
    click = editor::edgeButtonClicked(click.line, rising, false, true);
    EXPECT_EQ(click.line, 0x22);
    // An empty level means the level cell is left as it is.
    EXPECT_FALSE(click.level.has_value());  // still white: the falling edge is on
    click = editor::edgeButtonClicked(click.line, falling, false, false);
    EXPECT_EQ(click.line, 0x02);
    // Releasing the last edge gives Green with bit 3 still clear, so the line returns to 0x02, not
    // to the 0x0A it started as.
    EXPECT_EQ(click.level, CellState::Green);
}

TEST(IoLogicRules, PriorityCycles) {
    int p = 1;
    // The priority runs 1 to 7 and wraps back to 1, never to 0.
    for (const int expected : {2, 3, 4, 5, 6, 7, 1, 2}) {
        p = editor::nextIoPriority(p);
        EXPECT_EQ(p, expected);
    }
    // Only the low three bits are replaced: 0xBF with priority 1 is 0xB9, and 0x38 with 7 is 0x3F.
    EXPECT_EQ(editor::withIoPriority(0xBF, 1), 0xB9);
    EXPECT_EQ(editor::withIoPriority(0x38, 7), 0x3F);
}

}  // namespace
