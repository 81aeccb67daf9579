// The configuration image of one master: 32768 bytes, the same bytes as a ".cfi" file and as the
// 128 transfer blocks of 256 bytes. Records are packed with no gap; the two reserved stretches
// are carried unchanged. Records are reached as byte views at fixed offsets, never through casts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/bcd_date_time.h"
#include "data/bounds_check.h"
#include "data/byte_fields.h"

constexpr std::size_t kConfigImageSize = 32768;
constexpr std::size_t kConfigBlockSize = 256;
constexpr int kConfigBlockCount = 128;

constexpr int kMasterCount = 6;   // master addresses 0..5
constexpr int kUnitCount = 16;    // unit addresses 0..15 on a master
constexpr int kKeysPerUnit = 39;  // keys 0..35, PTT/Lock 36, the two "ALL Esp." keys 37, 38
constexpr int kPttLockKey = 36;
constexpr int kAllEspKey1 = 37;
constexpr int kAllEspKey2 = 38;
constexpr int kMsgEventCount = 127;  // message events 1..127
constexpr int kOutEventCount = 63;   // out events 1..63
constexpr int kTimerEventCount = 127;
constexpr int kVoxCount = 2;     // 0 "VOX1", 1 "VOX2"
constexpr int kIoCardCount = 6;  // I/O cards sit at unit addresses 0..5
constexpr int kIoLinesPerCard = 6;
constexpr int kIoLineCount = kIoCardCount * kIoLinesPerCard;  // I/O line i = 6 * card + line
// Keys 0..5 of the units at addresses 0..5 are also the inputs of an I/O card there.
constexpr int kKeysWithInput = kIoLinesPerCard;

constexpr std::size_t kKeyRecordSize = 32;
constexpr std::size_t kMsgEventSize = 32;
constexpr std::size_t kOutEventSize = 64;
constexpr std::size_t kResetRecordSize = 32;
constexpr std::size_t kTimerRecordSize = 32;
constexpr std::size_t kVoxRecordSize = 32;

namespace ConfigOffset {
inline constexpr std::size_t keyRecords = 0x0000;
inline constexpr std::size_t msgEvents = 0x4E00;
inline constexpr std::size_t outEvents = 0x5DE0;
inline constexpr std::size_t resetEvent = 0x6DA0;
inline constexpr std::size_t timerEvents = 0x6DC0;
inline constexpr std::size_t voxRecords = 0x7DA0;
inline constexpr std::size_t reservedMiddle = 0x7DE0;  // 352 bytes, carried unchanged
inline constexpr std::size_t ioLogic = 0x7F40;
inline constexpr std::size_t reservedEnd = 0x7F64;  // 156 bytes to the end, carried unchanged
}  // namespace ConfigOffset

// Offsets of the records; u 0..15, k 0..38, n from 1 as the user sees them, v 0..1, i 0..35.
constexpr std::size_t keyRecordOffset(int u, int k) {
    KV_CHECK_BOUNDS(u >= 0 && u < kUnitCount && k >= 0 && k < kKeysPerUnit);
    return ConfigOffset::keyRecords +
           static_cast<std::size_t>(kKeysPerUnit * u + k) * kKeyRecordSize;
}
constexpr std::size_t msgEventOffset(int n) {
    KV_CHECK_BOUNDS(n >= 1 && n <= kMsgEventCount);
    return ConfigOffset::msgEvents + static_cast<std::size_t>(n - 1) * kMsgEventSize;
}
constexpr std::size_t outEventOffset(int n) {
    KV_CHECK_BOUNDS(n >= 1 && n <= kOutEventCount);
    return ConfigOffset::outEvents + static_cast<std::size_t>(n - 1) * kOutEventSize;
}
constexpr std::size_t resetEventOffset() {
    return ConfigOffset::resetEvent;
}
constexpr std::size_t timerEventOffset(int n) {
    KV_CHECK_BOUNDS(n >= 1 && n <= kTimerEventCount);
    return ConfigOffset::timerEvents + static_cast<std::size_t>(n - 1) * kTimerRecordSize;
}
constexpr std::size_t voxOffset(int v) {
    KV_CHECK_BOUNDS(v >= 0 && v < kVoxCount);
    return ConfigOffset::voxRecords + static_cast<std::size_t>(v) * kVoxRecordSize;
}
constexpr std::size_t ioLogicOffset(int i) {
    KV_CHECK_BOUNDS(i >= 0 && i < kIoLineCount);
    return ConfigOffset::ioLogic + static_cast<std::size_t>(i);
}

// ---- TZoneMask: 5 bytes, 36 meaningful bits (zone 6*slave + zone, or line 6*card + line) ----

constexpr std::size_t kZoneMaskSize = 5;
constexpr int kMaskBits = 36;
using TZoneMask = std::span<std::uint8_t, kZoneMaskSize>;
using TZoneMaskView = std::span<const std::uint8_t, kZoneMaskSize>;

// Offset of mask m (master address 0..5) in a record whose masks begin at `field`.
constexpr std::size_t maskOffset(std::size_t record, int m, std::size_t field = 0) {
    KV_CHECK_BOUNDS(m >= 0 && m < kMasterCount);
    return record + field + kZoneMaskSize * static_cast<std::size_t>(m);
}

// Mask m of a record view (key, message event, VOX, reset; out events: state at 0, affected at
// 32). T is std::uint8_t or const std::uint8_t.
template <class T, std::size_t E>
std::span<T, kZoneMaskSize> recordMask(std::span<T, E> record, int m, std::size_t field = 0) {
    const std::size_t at = maskOffset(0, m, field);
    KV_CHECK_BOUNDS(at + kZoneMaskSize <= record.size());
    return std::span<T, kZoneMaskSize>(record.data() + at, kZoneMaskSize);
}

// One zone or line n (0..35); a single change keeps the meaningless bits 36..39.
inline bool maskTest(TZoneMaskView mask, int n) {
    KV_CHECK_BOUNDS(n >= 0 && n < kMaskBits);
    return bitTest(mask, n);
}
inline void maskAssign(TZoneMask mask, int n, bool on) {
    KV_CHECK_BOUNDS(n >= 0 && n < kMaskBits);
    bitAssign(mask, n, on);
}
// All 36 bits: FF FF FF FF 0F (bits 36..39 written 0).
inline void maskSetAll(TZoneMask mask) {
    mask[0] = mask[1] = mask[2] = mask[3] = 0xFF;
    mask[4] = 0x0F;
}
inline void maskClearAll(TZoneMask mask) {
    for (auto& b : mask) {
        b = 0;
    }
}
// All 36 zones selected; bits 36..39 do not count.
inline bool maskAllSet(TZoneMaskView mask) {
    return mask[0] == 0xFF && mask[1] == 0xFF && mask[2] == 0xFF && mask[3] == 0xFF &&
           (mask[4] & 0x0F) == 0x0F;
}
// No bit at all among the 40 (the editor's empty-zones check counts bits 36..39 too).
inline bool maskAllClear40(TZoneMaskView mask) {
    return (mask[0] | mask[1] | mask[2] | mask[3] | mask[4]) == 0;
}

// ---- Fields inside the records (offsets from the record's first byte) ----

// TKeyRecord and TMsgEventRecord.
namespace KeyField {
inline constexpr std::size_t zones = 0;  // 6 masks
inline constexpr std::size_t msgNumber = 30;
inline constexpr std::size_t outEvent = 31;
}  // namespace KeyField

namespace VoxField {
inline constexpr std::size_t zones = 0;
inline constexpr std::size_t priority = 30;
inline constexpr std::size_t outEvent = 31;
}  // namespace VoxField

namespace OutEventField {
inline constexpr std::size_t state = 0;         // 6 masks over the outputs
inline constexpr std::size_t reserved = 30;     // 2 bytes, written 0 when the editor shows it
inline constexpr std::size_t affected = 32;     // 6 masks
inline constexpr std::size_t reservedEnd = 62;  // 2 bytes, carried unchanged
}  // namespace OutEventField

namespace ResetField {
inline constexpr std::size_t state = 0;
inline constexpr std::size_t reserved = 30;
}  // namespace ResetField

namespace TimerField {
inline constexpr std::size_t start = 0;  // TBcdDateTime
inline constexpr std::size_t days = 7;
inline constexpr std::size_t period = 8;     // unsigned 16-bit little-endian, seconds
inline constexpr std::size_t duration = 10;  // unsigned 32-bit little-endian, seconds
inline constexpr std::size_t outEvent = 14;
inline constexpr std::size_t flags = 15;
inline constexpr std::size_t msgList = 16;
inline constexpr int msgListCount = 16;
}  // namespace TimerField

namespace TimerDays {
inline constexpr std::uint8_t oneTime = 0x00;
inline constexpr std::uint8_t daily = 0x7F;
inline constexpr std::uint8_t unused = 0x80;  // bit 7, cleared by the editor
// Bit of weekday w, 1 Monday .. 7 Sunday.
constexpr std::uint8_t weekdayBit(int w) {
    return static_cast<std::uint8_t>(1u << (w - 1));
}
}  // namespace TimerDays

namespace TimerFlags {
inline constexpr std::uint8_t priorityMask = 0x07;
inline constexpr std::uint8_t operationMask = 0x30;  // 0 level, 1 rising, 2 falling, 3 both edges
inline constexpr int operationShift = 4;
inline constexpr std::uint8_t enabled = 0x80;
}  // namespace TimerFlags

namespace IoLogicBits {
inline constexpr std::uint8_t priorityMask = 0x07;
inline constexpr std::uint8_t inputNegative = 0x08;  // "L"
inline constexpr std::uint8_t risingEdge = 0x10;
inline constexpr std::uint8_t fallingEdge = 0x20;
inline constexpr std::uint8_t outputNegative = 0x80;  // "L"
}  // namespace IoLogicBits

// Output event values of key, message-event, VOX and timer records.
namespace OutEventValue {
inline constexpr std::uint8_t none = 0;
inline constexpr std::uint8_t lastOutEvent = 63;
inline constexpr std::uint8_t resetMaster = 64;
inline constexpr std::uint8_t resetSystem = 65;
}  // namespace OutEventValue

inline constexpr std::uint8_t kMaxMsgNumber = 127;

// Timer fields wider than a byte.
inline std::uint16_t timerPeriod(std::span<const std::uint8_t> timer) {
    return readLe16(timer, TimerField::period);
}
inline void setTimerPeriod(std::span<std::uint8_t> timer, std::uint16_t seconds) {
    writeLe16(timer, TimerField::period, seconds);
}
inline std::uint32_t timerDuration(std::span<const std::uint8_t> timer) {
    return readLe32(timer, TimerField::duration);
}
inline void setTimerDuration(std::span<std::uint8_t> timer, std::uint32_t seconds) {
    writeLe32(timer, TimerField::duration, seconds);
}
inline int timerOperation(std::span<const std::uint8_t> timer) {
    KV_CHECK_BOUNDS(timer.size() > TimerField::flags);
    return (timer[TimerField::flags] & TimerFlags::operationMask) >> TimerFlags::operationShift;
}

// ---- The image ----

struct TConfigImage {
    std::array<std::uint8_t, kConfigImageSize> bytes{};

    std::span<std::uint8_t, kKeyRecordSize> keyRecord(int u, int k) {
        return byteView<kKeyRecordSize>(bytes, keyRecordOffset(u, k));
    }
    std::span<const std::uint8_t, kKeyRecordSize> keyRecord(int u, int k) const {
        return byteView<kKeyRecordSize>(bytes, keyRecordOffset(u, k));
    }
    std::span<std::uint8_t, kMsgEventSize> msgEvent(int n) {
        return byteView<kMsgEventSize>(bytes, msgEventOffset(n));
    }
    std::span<const std::uint8_t, kMsgEventSize> msgEvent(int n) const {
        return byteView<kMsgEventSize>(bytes, msgEventOffset(n));
    }
    std::span<std::uint8_t, kOutEventSize> outEvent(int n) {
        return byteView<kOutEventSize>(bytes, outEventOffset(n));
    }
    std::span<const std::uint8_t, kOutEventSize> outEvent(int n) const {
        return byteView<kOutEventSize>(bytes, outEventOffset(n));
    }
    std::span<std::uint8_t, kResetRecordSize> resetEvent() {
        return byteView<kResetRecordSize>(bytes, resetEventOffset());
    }
    std::span<const std::uint8_t, kResetRecordSize> resetEvent() const {
        return byteView<kResetRecordSize>(bytes, resetEventOffset());
    }
    std::span<std::uint8_t, kTimerRecordSize> timerEvent(int n) {
        return byteView<kTimerRecordSize>(bytes, timerEventOffset(n));
    }
    std::span<const std::uint8_t, kTimerRecordSize> timerEvent(int n) const {
        return byteView<kTimerRecordSize>(bytes, timerEventOffset(n));
    }
    std::span<std::uint8_t, kVoxRecordSize> voxRecord(int v) {
        return byteView<kVoxRecordSize>(bytes, voxOffset(v));
    }
    std::span<const std::uint8_t, kVoxRecordSize> voxRecord(int v) const {
        return byteView<kVoxRecordSize>(bytes, voxOffset(v));
    }
    std::uint8_t& ioLogic(int i) { return bytes[ioLogicOffset(i)]; }
    std::uint8_t ioLogic(int i) const { return bytes[ioLogicOffset(i)]; }

    // Transfer block b (0..127): bytes 256*b .. 256*b + 255.
    std::span<std::uint8_t, kConfigBlockSize> block(int b) {
        KV_CHECK_BOUNDS(b >= 0 && b < kConfigBlockCount);
        return byteView<kConfigBlockSize>(bytes, kConfigBlockSize * static_cast<std::size_t>(b));
    }
    std::span<const std::uint8_t, kConfigBlockSize> block(int b) const {
        KV_CHECK_BOUNDS(b >= 0 && b < kConfigBlockCount);
        return byteView<kConfigBlockSize>(bytes, kConfigBlockSize * static_cast<std::size_t>(b));
    }
};

// The start of a timer record as a date-time view.
template <class T, std::size_t E>
std::span<T, kBcdDateTimeSize> timerStart(std::span<T, E> timer) {
    KV_CHECK_BOUNDS(timer.size() >= TimerField::start + kBcdDateTimeSize);
    return std::span<T, kBcdDateTimeSize>(timer.data() + TimerField::start, kBcdDateTimeSize);
}
