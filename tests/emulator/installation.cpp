#include "installation.h"

#include <algorithm>
#include <span>

#include "bcd_clock.h"

namespace kv::emu {
namespace {

constexpr std::uint8_t kSlavePresent = 0x80;
constexpr std::uint8_t kUnitConnected = 0x20;
constexpr std::uint8_t kUnitLineB = 0x40;
constexpr std::uint8_t kUnitIoCard = 0x80;
constexpr std::uint8_t kChime = 0x80;

void setBit(std::span<std::uint8_t> set, int bit) {
    set[bit / 8] = static_cast<std::uint8_t>(set[bit / 8] | (1u << (bit % 8)));
}

}  // namespace

std::array<std::uint8_t, kMasterStatusSize> liveMasterStatus(const std::tm& now) {
    using namespace master;
    std::array<std::uint8_t, kMasterStatusSize> s{};
    // Speech, music, VOX1/2, message, unit, remote inputs, five music sources, two thresholds.
    constexpr std::array<std::uint8_t, 14> levels{14, 10, 12, 12, 15, 16, 10,
                                                  12, 14, 9,  8,  6,  5,  7};
    std::copy(levels.begin(), levels.end(), s.begin() + kLevels);
    s[kFlags] = kChime;  // address 0, chime on

    // Slaves 0 to 2 present, two groups, music on a few zones.
    constexpr std::array<std::uint8_t, 12> slaves{
        kSlavePresent | 0x03, 1, kSlavePresent | 0x3C, 1, kSlavePresent, 2, 0, 0, 0, 0, 0, 0};
    std::copy(slaves.begin(), slaves.end(), s.begin() + kSlaveStates);

    // Three desk units on both lines with their priorities, an I/O card at address 4.
    s[kUnitStates + 0] = kUnitConnected | 3;
    s[kUnitStates + 1] = kUnitConnected | kUnitLineB | 5;
    s[kUnitStates + 2] = kUnitConnected | 1;
    s[kUnitStates + 4] = kUnitConnected | kUnitIoCard;

    const std::span<std::uint8_t> page{s};
    setBit(page.subspan(kZoneBusy, 5), 0);  // unit 1 speaks to zones 1, 2 and 7
    setBit(page.subspan(kZoneBusy, 5), 1);
    setBit(page.subspan(kZoneBusy, 5), 6);
    setBit(page.subspan(kOutActive, 5), 6 * 4 + 0);  // card at address 4: output 1 on
    setBit(page.subspan(kInActive, 5), 6 * 4 + 1);   // and input 2
    s[kActiveSource] = (3 << 5) | 1;                 // a unit with priority 3
    s[kActiveNumber] = 1;
    s[kActiveMessage] = 0;
    s[kMusicFlags] = 1;  // music source 2 (CD), not on the remote input
    s[kVox1Level] = 4;
    s[kVox2Level] = 0;

    writeBcdClock(page.subspan<kClock, kBcdClockSize>(), now);
    s[kFirmwareMajor] = 3;
    s[kFirmwareMinor] = 12;
    return s;
}

std::array<std::uint8_t, kConfigSize> liveConfig() {
    // Each key of the three desk units and of the card's inputs calls its own zone on master 0;
    // PTT/Lock calls all 36. Everything else is empty.
    constexpr std::size_t kRecord = 32, kKeysPerUnit = 39, kPttKey = 36;
    std::array<std::uint8_t, kConfigSize> c{};
    const std::span<std::uint8_t> image{c};
    for (std::size_t unit : {0u, 1u, 2u, 4u}) {
        for (std::size_t key = 0; key < 36; ++key)
            setBit(image.subspan((kKeysPerUnit * unit + key) * kRecord, 5), int(key));
        const auto ptt = image.subspan((kKeysPerUnit * unit + kPttKey) * kRecord, 5);
        std::fill(ptt.begin(), ptt.begin() + 4, 0xFF);
        ptt[4] = 0x0F;
    }
    return c;
}

std::array<std::uint8_t, kPageSize> livePlayerStatus(const std::tm& now) {
    using namespace player;
    std::array<std::uint8_t, kPageSize> p{};
    const std::span<std::uint8_t> block{p};
    writeBcdClock(block.subspan<kClock, kBcdClockSize>(), now);
    for (int message : {1, 2, 3, 5, 10, 12, 40})
        setBit(block.subspan(kMessageMap, 16), message - 1);
    p[kSdState] = kSdInserted | kSdHasFolder;
    p[kFirmwareMajor] = 1;
    p[kFirmwareMinor] = 4;
    // An older table than the one the manager carries, so that it offers the update.
    p[kLegalTableId + 0] = 8;
    p[kLegalTableId + 1] = 3;
    p[kLegalTableId + 2] = 1;
    return p;
}

}  // namespace kv::emu
