// What the editor's record views do to a record as they show it, apart from the widgets: the
// silent repairs of out-of-range values (written back into the working copy without marking the
// editor modified) and the items of a unit's key list.
#pragma once

#include <QStringList>
#include <cstdint>
#include <span>

#include "data/config_image.h"

namespace editor {

// A key record or a message event: a message number above 127 and an output event above 65
// become 0.
void repairKeyRecord(std::span<std::uint8_t, kKeyRecordSize> record);
// A VOX record: a priority of 0 or above 7 becomes 1, an output event above 65 becomes 0.
void repairVoxRecord(std::span<std::uint8_t, kVoxRecordSize> record);
// An out event or the reset record: bytes 30 and 31 are zeroed (an out event's bytes 62 and 63
// are carried unchanged).
void clearOutEventReserved(std::span<std::uint8_t> record);

// The 39 items of the key list of unit 0..15: "Key/input 1".."Key/input 6" on the units that
// are also I/O cards (0..5), else "Key 1".."Key 6"; "Key 7".."Key 36"; "PTT/Lock",
// "ALL Esp. 2", "ALL Esp. 3".
QStringList keyComboItems(int unit);

}  // namespace editor
