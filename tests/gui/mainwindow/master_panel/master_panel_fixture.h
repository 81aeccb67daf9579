// A main window with no device, MasterStatus and the request flags cleared around each test,
// and small helpers to put bytes into the status and read the panel back.
#pragma once

#include <QPixmap>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "data/dati.h"
#include "main_window_fixture.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"

namespace colour {
inline constexpr std::uint32_t green = 0xC0FFC0;
inline constexpr std::uint32_t blue = 0xFFA0A0;
inline constexpr std::uint32_t red = 0xA0A0FF;
inline constexpr std::uint32_t white = 0xFFFFFF;
inline constexpr std::uint32_t absent = kv::clActiveBorder;
}  // namespace colour

class MasterPanelTest : public MainWindowTest {
  protected:
    // A status read: the given bytes over zeros, as the link would copy a page in.
    static void readStatus(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
        MasterStatus = TMasterStatus{};
        for (const auto& [offset, value] : bytes)
            MasterStatus.bytes[offset] = value;
    }

    static std::uint8_t& at(std::size_t offset) { return MasterStatus.bytes[offset]; }

    static bool requestsRaised() { return reqMasterWrite != 0 || reqMasterClockWrite != 0; }
};
