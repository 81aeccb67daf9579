// Lines that steer a running r4720-sim through its control FIFO (--control PATH):
//   fault refuse|garbage|cut-short|oversized|wrong-echo|wrong-index|silence|echo|unplug [COUNT]
//         [at COMMAND[:INDEX]]   (with "at": the next COUNT requests of that command and index)
//   clear-faults
//   save master|player|config PATH                (the unit's image, written whole)
//   set master|player|config OFFSET HEXBYTES      (offset decimal or 0x.., bytes as "c0b501")
//   unplug | plug
#pragma once

#include <string>
#include <string_view>

#include "emulator.h"

namespace kv::emu {

enum class ControlAction { Done, Unplug, Plug, Error };

// Applies one control line to `unit`; Unplug and Plug are left to the caller. On Error, `error`
// says what was wrong with the line.
ControlAction applyControl(Unit& unit, std::string_view line, std::string& error);

}  // namespace kv::emu
