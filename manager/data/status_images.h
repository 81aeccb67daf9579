// The live images of the connected unit: a master's two 64-byte status pages and the player's
// 64-byte status and command block. Both are wire formats: a write sends the whole image, so
// every byte no edit touched goes back exactly as read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/bcd_date_time.h"
#include "data/bounds_check.h"
#include "data/byte_fields.h"

constexpr std::size_t kStatusPageSize = 64;
constexpr std::size_t kStatusSetSize = 5;  // 36-bit sets of zones, outputs, inputs
constexpr int kLevelCount = 14;
constexpr int kSlaveCount = 6;
constexpr int kStatusUnitCount = 16;
constexpr std::size_t kSlaveStateSize = 2;

// Offsets in TMasterStatus (page 1 starts at 0x40).
namespace MasterOffset {
inline constexpr std::size_t levels = 0x00;  // 14 bytes, 0..20 each, by level-bar tag
inline constexpr std::size_t masterFlags = 0x0E;
inline constexpr std::size_t slaveStates = 0x0F;  // TSlaveState [6]
inline constexpr std::size_t unitStates = 0x1B;   // 16 bytes
inline constexpr std::size_t zoneBusy = 0x2B;
inline constexpr std::size_t outActive = 0x30;
inline constexpr std::size_t activeSource = 0x35;
inline constexpr std::size_t activeNumber = 0x36;
inline constexpr std::size_t activeMessage = 0x37;
inline constexpr std::size_t musicFlags = 0x38;
inline constexpr std::size_t vox1Level = 0x39;
inline constexpr std::size_t vox2Level = 0x3A;
inline constexpr std::size_t inActive = 0x3B;
inline constexpr std::size_t page1 = 0x40;
inline constexpr std::size_t clock = 0x64;         // TBcdDateTime
inline constexpr std::size_t clockWeekday = 0x67;  // weekday, bit 7 the summer-time flag
inline constexpr std::size_t firmwareMajor = 0x6B;
inline constexpr std::size_t firmwareMinor = 0x6C;
}  // namespace MasterOffset

// Level indices t (the level bars' tags).
namespace LevelIndex {
inline constexpr int speechMaster = 0;  // shown as 20 - value
inline constexpr int musicMaster = 1;   // shown as 20 - value
inline constexpr int vox1Input = 2;
inline constexpr int vox2Input = 3;
inline constexpr int messageInput = 4;
inline constexpr int unitInput = 5;
inline constexpr int remoteInput = 6;
inline constexpr int musicSource1 = 7;  // .. 11 for the fifth source
inline constexpr int vox1Threshold = 12;
inline constexpr int vox2Threshold = 13;
}  // namespace LevelIndex
inline constexpr int kMaxLevel = 20;

namespace MasterFlags {
inline constexpr std::uint8_t addressMask = 0x07;
inline constexpr std::uint8_t chime = 0x80;
}  // namespace MasterFlags

// TSlaveState byte 0 (`flags`); byte 1 is `group`.
namespace SlaveFlags {
inline constexpr std::uint8_t musicMask = 0x3F;     // bit z: music on zone z
inline constexpr std::uint8_t musicWritten = 0x40;  // set in every slave whose music bits we write
inline constexpr std::uint8_t present = 0x80;
}  // namespace SlaveFlags
inline constexpr std::size_t kSlaveFlagsByte = 0;
inline constexpr std::size_t kSlaveGroupByte = 1;

namespace UnitState {
inline constexpr std::uint8_t priorityMask = 0x07;
inline constexpr std::uint8_t present = 0x20;
inline constexpr std::uint8_t lineB = 0x40;   // else line A
inline constexpr std::uint8_t ioCard = 0x80;  // else a desk microphone unit
}  // namespace UnitState

namespace ActiveSource {
inline constexpr std::uint8_t kindMask = 0x1F;
inline constexpr int priorityShift = 5;
// Kinds; 6..31 mean none as 0 does.
inline constexpr int none = 0;
inline constexpr int unit = 1;
inline constexpr int input = 2;
inline constexpr int vox = 3;
inline constexpr int timerEvent = 4;
inline constexpr int remote = 5;
}  // namespace ActiveSource
inline constexpr std::uint8_t kActiveMessageMask = 0x7F;

namespace MusicFlags {
inline constexpr std::uint8_t sourceMask = 0x07;
inline constexpr std::uint8_t onRemote = 0x80;
}  // namespace MusicFlags

inline constexpr std::uint8_t kMasterSummerTime = 0x80;  // bit 7 of clock byte 0x67

// Offsets in TPlayerStatus.
namespace PlayerOffset {
inline constexpr std::size_t clock = 0x00;
inline constexpr std::size_t clockExtra = 0x07;
inline constexpr std::size_t commands = 0x08;
inline constexpr std::size_t setClock = 0x09;
inline constexpr std::size_t setClockExtra = 0x10;
inline constexpr std::size_t playMessage = 0x11;
inline constexpr std::size_t legalFlag = 0x12;
inline constexpr std::size_t messageMap = 0x13;  // 16 bytes
inline constexpr std::size_t sdState = 0x23;
inline constexpr std::size_t firmwareMajor = 0x24;
inline constexpr std::size_t firmwareMinor = 0x25;
inline constexpr std::size_t legalTableId = 0x26;  // a, b, c
}  // namespace PlayerOffset
constexpr std::size_t kMessageMapSize = 16;
constexpr int kMessageMapCount = 128;

// `commands` bits; the manager only adds them, a read replaces the byte.
namespace PlayerCommand {
inline constexpr std::uint8_t setClock = 0x01;
inline constexpr std::uint8_t playHeadphone = 0x02;
inline constexpr std::uint8_t stop = 0x04;
inline constexpr std::uint8_t legalFlag = 0x08;
inline constexpr std::uint8_t playChannels = 0x10;
}  // namespace PlayerCommand

namespace SdState {
inline constexpr std::uint8_t inserted = 0x01;
inline constexpr std::uint8_t messageFolder = 0x02;
inline constexpr std::uint8_t playing = 0x04;
}  // namespace SdState
inline constexpr std::uint8_t kPlayerSummerTime = 0x01;  // bit 0 of `legalFlag`

using TSlaveState = std::span<std::uint8_t, kSlaveStateSize>;
using TSlaveStateView = std::span<const std::uint8_t, kSlaveStateSize>;

struct TMasterStatus {
    std::array<std::uint8_t, 2 * kStatusPageSize> bytes{};

    std::span<std::uint8_t, kStatusPageSize> page(int p) {
        KV_CHECK_BOUNDS(p == 0 || p == 1);
        return byteView<kStatusPageSize>(bytes, kStatusPageSize * static_cast<std::size_t>(p));
    }
    std::span<const std::uint8_t, kStatusPageSize> page(int p) const {
        KV_CHECK_BOUNDS(p == 0 || p == 1);
        return byteView<kStatusPageSize>(bytes, kStatusPageSize * static_cast<std::size_t>(p));
    }
    std::uint8_t& level(int t) {
        KV_CHECK_BOUNDS(t >= 0 && t < kLevelCount);
        return bytes[MasterOffset::levels + static_cast<std::size_t>(t)];
    }
    std::uint8_t level(int t) const {
        KV_CHECK_BOUNDS(t >= 0 && t < kLevelCount);
        return bytes[MasterOffset::levels + static_cast<std::size_t>(t)];
    }
    TSlaveState slaveState(int s) { return byteView<kSlaveStateSize>(bytes, slaveStateOffset(s)); }
    TSlaveStateView slaveState(int s) const {
        return byteView<kSlaveStateSize>(bytes, slaveStateOffset(s));
    }
    std::uint8_t unitState(int u) const {
        KV_CHECK_BOUNDS(u >= 0 && u < kStatusUnitCount);
        return bytes[MasterOffset::unitStates + static_cast<std::size_t>(u)];
    }
    std::span<const std::uint8_t, kStatusSetSize> zoneBusy() const {
        return byteView<kStatusSetSize>(bytes, MasterOffset::zoneBusy);
    }
    std::span<const std::uint8_t, kStatusSetSize> outActive() const {
        return byteView<kStatusSetSize>(bytes, MasterOffset::outActive);
    }
    std::span<const std::uint8_t, kStatusSetSize> inActive() const {
        return byteView<kStatusSetSize>(bytes, MasterOffset::inActive);
    }
    std::span<std::uint8_t, kBcdDateTimeSize> clock() {
        return byteView<kBcdDateTimeSize>(bytes, MasterOffset::clock);
    }
    std::span<const std::uint8_t, kBcdDateTimeSize> clock() const {
        return byteView<kBcdDateTimeSize>(bytes, MasterOffset::clock);
    }
    int masterAddress() const {
        return bytes[MasterOffset::masterFlags] & MasterFlags::addressMask;
    }
    bool summerTime() const { return bytes[MasterOffset::clockWeekday] & kMasterSummerTime; }
    void setSummerTime(bool on) {
        auto& b = bytes[MasterOffset::clockWeekday];
        b = static_cast<std::uint8_t>(on ? (b | kMasterSummerTime) : (b & ~kMasterSummerTime));
    }

  private:
    static std::size_t slaveStateOffset(int s) {
        KV_CHECK_BOUNDS(s >= 0 && s < kSlaveCount);
        return MasterOffset::slaveStates + kSlaveStateSize * static_cast<std::size_t>(s);
    }
};

// TSlaveState accessors.
inline bool slavePresent(TSlaveStateView s) {
    return s[kSlaveFlagsByte] & SlaveFlags::present;
}
inline bool slaveZoneMusic(TSlaveStateView s, int z) {
    KV_CHECK_BOUNDS(z >= 0 && z < 6);
    return (s[kSlaveFlagsByte] >> z) & 1;
}
// Music on zone z on or off; marks the slave's music bits as written by the manager (bit 6).
inline void setSlaveZoneMusic(TSlaveState s, int z, bool on) {
    KV_CHECK_BOUNDS(z >= 0 && z < 6);
    auto& f = s[kSlaveFlagsByte];
    const auto bit = static_cast<std::uint8_t>(1u << z);
    f = static_cast<std::uint8_t>((on ? (f | bit) : (f & ~bit)) | SlaveFlags::musicWritten);
}
inline std::uint8_t slaveGroup(TSlaveStateView s) {
    return s[kSlaveGroupByte];
}

struct TPlayerStatus {
    std::array<std::uint8_t, kStatusPageSize> bytes{};

    std::span<std::uint8_t, kBcdDateTimeSize> clock() {
        return byteView<kBcdDateTimeSize>(bytes, PlayerOffset::clock);
    }
    std::span<const std::uint8_t, kBcdDateTimeSize> clock() const {
        return byteView<kBcdDateTimeSize>(bytes, PlayerOffset::clock);
    }
    std::span<std::uint8_t, kBcdDateTimeSize> setClock() {
        return byteView<kBcdDateTimeSize>(bytes, PlayerOffset::setClock);
    }
    std::span<const std::uint8_t, kBcdDateTimeSize> setClock() const {
        return byteView<kBcdDateTimeSize>(bytes, PlayerOffset::setClock);
    }
    std::span<const std::uint8_t, kMessageMapSize> messageMap() const {
        return byteView<kMessageMapSize>(bytes, PlayerOffset::messageMap);
    }
    void addCommand(std::uint8_t bits) { bytes[PlayerOffset::commands] |= bits; }

    // Message n (1..128) is on the card; any other n is not.
    bool hasMessage(int n) const {
        return n >= 1 && n <= kMessageMapCount && bitTest(messageMap(), n - 1);
    }
    // The player's table ID a.b.c as a*2^24 + b*2^16 + c*2^8, comparable with LegalTableId.
    std::uint32_t legalTableId() const {
        return (static_cast<std::uint32_t>(bytes[PlayerOffset::legalTableId]) << 24) |
               (static_cast<std::uint32_t>(bytes[PlayerOffset::legalTableId + 1]) << 16) |
               (static_cast<std::uint32_t>(bytes[PlayerOffset::legalTableId + 2]) << 8);
    }
};
