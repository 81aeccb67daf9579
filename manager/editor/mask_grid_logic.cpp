/*
 * Converts between the bits of a record's per-master masks and the colours of the mask grid.
 * gridCellState reads the mask at the KeyField::zones offset for every kind, and for an out event
 * also the affected mask. nextGridCellState gives the colour a click leads to, and writeGridCell
 * stores that colour back as state and affected bits. A click therefore runs read, next, then
 * write, and the result shows at the next read. The two maskOf overloads give a read-only view or
 * a writable mask for the same row and field offset.
 */
#include "editor/mask_grid_logic.h"

#include "data/config_image.h"

namespace editor {

namespace {

// Read-only overload, used by gridCellState, which only inspects bits.
TZoneMaskView maskOf(std::span<const std::uint8_t> record, int r, std::size_t field) {
    return recordMask(record, r, field);
}

// Writable overload, used wherever a bit is assigned or a whole row is set or cleared.
TZoneMask maskOf(std::span<std::uint8_t> record, int r, std::size_t field) {
    return recordMask(record, r, field);
}

}  // namespace

CellState gridCellState(std::span<const std::uint8_t> record, GridKind kind, int r, int c) {
    const bool state = maskTest(maskOf(record, r, KeyField::zones), c);
    switch (kind) {
        case GridKind::Zones:
            return state ? CellState::Green : CellState::White;
        case GridKind::Reset:
            return state ? CellState::Green : CellState::Red;
        case GridKind::OutEvent:
            // An output that is not affected shows white whatever its state bit holds, so white
            // needs only the affected bit cleared.
            if (!maskTest(maskOf(record, r, OutEventField::affected), c)) {
                return CellState::White;
            }
            return state ? CellState::Green : CellState::Red;
    }
    // Reached only for a value outside the three enumerators.
    return CellState::White;
}

CellState nextGridCellState(CellState current, GridKind kind) {
    switch (current) {
        case CellState::White:
            return CellState::Green;
        case CellState::Green:
            // Zones turn green into white; out events and reset turn green into red.
            return kind == GridKind::Zones ? CellState::White : CellState::Red;
        case CellState::Red:
            // Reset turns red back into green, a two-colour toggle; an out event turns red into
            // white, closing the cycle white, green, red, white.
            return kind == GridKind::Reset ? CellState::Green : CellState::White;
        case CellState::Other:
            break;
    }
    return CellState::White;
}

void writeGridCell(std::span<std::uint8_t> record, GridKind kind, int r, int c, CellState state) {
    switch (kind) {
        case GridKind::Zones:
            // Any colour but white sets the zone bit.
            maskAssign(maskOf(record, r, KeyField::zones), c, state != CellState::White);
            break;
        case GridKind::OutEvent:
            // Green sets the state bit and red clears it, while both set the affected bit. White
            // clears both, so gridCellState shows white through the affected test.
            maskAssign(maskOf(record, r, OutEventField::state), c, state == CellState::Green);
            maskAssign(maskOf(record, r, OutEventField::affected), c, state != CellState::White);
            break;
        case GridKind::Reset:
            // The reset record has no affected mask: red simply clears the state bit.
            maskAssign(maskOf(record, r, ResetField::state), c, state == CellState::Green);
            break;
    }
}

void toggleZoneRow(std::span<std::uint8_t> record, int r) {
    const TZoneMask mask = maskOf(record, r, KeyField::zones);
    // A partly set row becomes fully set, so clearing it takes a second click.
    if (maskAllSet(mask)) {
        maskClearAll(mask);
    } else {
        maskSetAll(mask);
    }
}

}  // namespace editor
