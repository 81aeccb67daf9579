// What the link is doing, as status panel 2 shows it (UsbOperation). DL is PC to unit, UL unit
// to PC.
#pragma once

#include <array>

enum class LinkOperation : int {
    None = 0,
    StatusDownload = 1,  // a master status page written
    StatusUpload = 2,    // the master's status read
    ConfigDownload = 3,
    ConfigUpload = 4,
    IdSearch = 5,        // the unit behind the device being identified
    PlayerDownload = 6,  // the player block written
    PlayerUpload = 7,    // the player block read
    LegalDownload = 8,   // the summer-time table sent to the player
};

// The texts, in the order of the values.
inline constexpr std::array<const char*, 9> UsbOperationNames = {
    "None",      "Status DL",   "Status UL",   "Config DL", "Config UL",
    "ID search", "VRAX4720 DL", "VRAX4720 UL", "Legal DL",
};

// The text of `operation`; empty for a value outside the list.
inline const char* operationName(LinkOperation operation) {
    const int at = static_cast<int>(operation);
    return at >= 0 && at < static_cast<int>(UsbOperationNames.size()) ? UsbOperationNames[at] : "";
}
