#include "editor/mask_grid_logic.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/config_image.h"

namespace {

using editor::CellState;
using editor::GridKind;

constexpr CellState W = CellState::White;
constexpr CellState G = CellState::Green;
constexpr CellState R = CellState::Red;

// Clicks run through the cell's states, each writing its bits; a record image starts zero.
TEST(MaskGridRules, ClickSequencesWriteTheirBits) {
    struct Case {
        const char* name;
        GridKind kind;
        std::vector<CellState> states;  // after each click, from a white (or red) start
    };
    const Case cases[] = {
        {"zone toggles", GridKind::Zones, {G, W, G}},
        {"out event cycles", GridKind::OutEvent, {G, R, W, G}},
        {"reset toggles", GridKind::Reset, {G, R, G}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint8_t, kOutEventSize> record{};
        // Cell (2, 13): mask 2 starts at byte 10, bit 13 is bit 5 of its byte 1.
        CellState state = editor::gridCellState(record, c.kind, 2, 13);
        EXPECT_EQ(state, c.kind == GridKind::Reset ? R : W);
        for (const CellState expected : c.states) {
            state = editor::nextGridCellState(state, c.kind);
            ASSERT_EQ(state, expected);
            editor::writeGridCell(record, c.kind, 2, 13, state);
            EXPECT_EQ(editor::gridCellState(record, c.kind, 2, 13), state);
            const bool stateBit = c.kind == GridKind::Zones ? state != W : state == G;
            EXPECT_EQ(record[11], stateBit ? 0x20 : 0x00);
            if (c.kind == GridKind::OutEvent) {
                EXPECT_EQ(record[OutEventField::affected + 11], state != W ? 0x20 : 0x00);
            } else {
                EXPECT_EQ(record[OutEventField::affected + 11], 0);  // never past 32 bytes
            }
        }
    }
}

TEST(MaskGridRules, AnyOtherColourBecomesWhite) {
    for (const GridKind kind : {GridKind::Zones, GridKind::OutEvent, GridKind::Reset}) {
        EXPECT_EQ(editor::nextGridCellState(CellState::Other, kind), W);
    }
}

// An output whose state bit is set while it is not affected shows white; its click makes it
// activated with both bits set.
TEST(MaskGridRules, AnUnaffectedOutputShowsWhiteWhateverItsState) {
    std::array<std::uint8_t, kOutEventSize> record{};
    record[OutEventField::state + 5 * 3] = 0x01;  // mask 3, output 0
    EXPECT_EQ(editor::gridCellState(record, GridKind::OutEvent, 3, 0), W);
    EXPECT_EQ(editor::gridCellState(record, GridKind::Reset, 3, 0), G);
    const CellState next = editor::nextGridCellState(W, GridKind::OutEvent);
    editor::writeGridCell(record, GridKind::OutEvent, 3, 0, next);
    EXPECT_EQ(record[OutEventField::state + 15], 0x01);
    EXPECT_EQ(record[OutEventField::affected + 15], 0x01);
}

// A single cell keeps every other bit of its mask, bits 36..39 included.
TEST(MaskGridRules, ACellChangesOnlyItsBit) {
    std::array<std::uint8_t, kKeyRecordSize> record{};
    record.fill(0xFF);
    editor::writeGridCell(record, GridKind::Zones, 5, 35, W);
    std::array<std::uint8_t, kKeyRecordSize> expected{};
    expected.fill(0xFF);
    expected[5 * 5 + 4] = 0xF7;  // bit 35 is bit 3 of the mask's fifth byte
    EXPECT_EQ(record, expected);
}

TEST(MaskGridRules, RowHeaderClearsAFullRowAndSetsAnyOther) {
    struct Case {
        std::array<std::uint8_t, 5> before;
        std::array<std::uint8_t, 5> after;
    };
    const std::array<std::uint8_t, 5> cleared{};
    const std::array<std::uint8_t, 5> full{0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, cleared},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, cleared},  // bits 36..39 do not count
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, full},     // zone 36 missing
        {{0x00, 0x00, 0x00, 0x00, 0xF0}, full},     // only bits 36..39
        {{0x00, 0x00, 0x00, 0x00, 0x00}, full},
        {{0x01, 0x00, 0x80, 0x00, 0x00}, full},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, kKeyRecordSize> record{};
        record.fill(0x5A);
        std::copy(c.before.begin(), c.before.end(), record.begin() + 10);  // mask 2
        editor::toggleZoneRow(record, 2);
        EXPECT_TRUE(std::equal(c.after.begin(), c.after.end(), record.begin() + 10))
            << "from byte 4 = " << int(c.before[4]) << ", byte 0 = " << int(c.before[0]);
        EXPECT_EQ(record[9], 0x5A);
        EXPECT_EQ(record[15], 0x5A);
    }
}

}  // namespace
