// The rules of the editor's mask grid, apart from its cells: which colour a cell shows for a
// record, what a click makes of it and which bit it writes, and the row headers' all-set / clear.
// Row r is mask r (master address 0..5), column c bit c (zone or output 0..35).
#pragma once

#include <cstdint>
#include <span>

#include "editor/cell_colors.h"

namespace editor {

// What the grid edits: the zone masks of a key, VOX or message-event record; the state and
// affected masks of an out event; the state masks of the reset record (every output affected).
enum class GridKind { Zones, OutEvent, Reset };

// The state cell (r, c) shows for `record`: zones green when set, else white; an out event's
// output white when not affected, else green when activated and red when deactivated; a reset
// output green when set, else red. The reset record is read only in its first 32 bytes.
CellState gridCellState(std::span<const std::uint8_t> record, GridKind kind, int r, int c);

// The state a click gives a cell: zones toggle white / green; an out event's output cycles
// white, green, red; a reset output toggles green / red; any other colour becomes white.
CellState nextGridCellState(CellState current, GridKind kind);

// Writes bit c of mask r (and for an out event of its affected mask) from the cell's new state.
// Only that bit changes; bits 36..39 of the masks keep their values.
void writeGridCell(std::span<std::uint8_t> record, GridKind kind, int r, int c, CellState state);

// A row header on the zone pages: a row whose 36 zones are all set is cleared (five zero bytes),
// any other row is set whole (FF FF FF FF 0F).
void toggleZoneRow(std::span<std::uint8_t> record, int r);

}  // namespace editor
