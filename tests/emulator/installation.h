// The state a unit starts with: a plausible live installation, so that the manager shows a
// master (or a player) at work without hardware.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

#include "emulator.h"

namespace kv::emu {

// Offsets in the master's status pages.
namespace master {
constexpr std::size_t kLevels = 0x00;
constexpr std::size_t kFlags = 0x0E;
constexpr std::size_t kSlaveStates = 0x0F;
constexpr std::size_t kUnitStates = 0x1B;
constexpr std::size_t kZoneBusy = 0x2B;
constexpr std::size_t kOutActive = 0x30;
constexpr std::size_t kActiveSource = 0x35;
constexpr std::size_t kActiveNumber = 0x36;
constexpr std::size_t kActiveMessage = 0x37;
constexpr std::size_t kMusicFlags = 0x38;
constexpr std::size_t kVox1Level = 0x39;
constexpr std::size_t kVox2Level = 0x3A;
constexpr std::size_t kInActive = 0x3B;
constexpr std::size_t kClock = 0x64;
constexpr std::size_t kFirmwareMajor = 0x6B;
constexpr std::size_t kFirmwareMinor = 0x6C;
}  // namespace master

// Offsets in the player's block.
namespace player {
constexpr std::size_t kClock = 0x00;
constexpr std::size_t kClockExtra = 0x07;
constexpr std::size_t kCommands = 0x08;
constexpr std::size_t kSetClock = 0x09;
constexpr std::size_t kSetClockExtra = 0x10;
constexpr std::size_t kPlayMessage = 0x11;
constexpr std::size_t kLegalFlag = 0x12;
constexpr std::size_t kMessageMap = 0x13;
constexpr std::size_t kSdState = 0x23;
constexpr std::size_t kFirmwareMajor = 0x24;
constexpr std::size_t kFirmwareMinor = 0x25;
constexpr std::size_t kLegalTableId = 0x26;  // a, b, c

constexpr std::uint8_t kSetClockCommand = 0x01;
constexpr std::uint8_t kPlayHeadphoneCommand = 0x02;
constexpr std::uint8_t kStopCommand = 0x04;
constexpr std::uint8_t kLegalFlagCommand = 0x08;
constexpr std::uint8_t kPlayChannelsCommand = 0x10;
constexpr std::uint8_t kServedCommands = 0x1F;

constexpr std::uint8_t kSdInserted = 0x01;
constexpr std::uint8_t kSdHasFolder = 0x02;
constexpr std::uint8_t kSdPlaying = 0x04;
}  // namespace player

// The summer-time table: its ID a.b.c sits in bytes 255, 254, 253.
constexpr std::size_t kTableIdA = 255, kTableIdB = 254, kTableIdC = 253;

std::array<std::uint8_t, kMasterStatusSize> liveMasterStatus(const std::tm& now);
std::array<std::uint8_t, kConfigSize> liveConfig();
std::array<std::uint8_t, kPageSize> livePlayerStatus(const std::tm& now);

}  // namespace kv::emu
