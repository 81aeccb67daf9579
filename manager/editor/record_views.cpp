/*
 * Silently brings out-of-range fields of key, VOX and out-event records back into range in place,
 * and builds the texts of a unit's key list. Each repair rewrites a byte only when it is out of
 * range and leaves valid values as they are.
 */
#include "editor/record_views.h"

namespace editor {

namespace {

// The highest accepted output event is the value of resetSystem; anything above it becomes none.
constexpr std::uint8_t kMaxOutEventValue = OutEventValue::resetSystem;
constexpr std::uint8_t kMaxPriority = 7;

}  // namespace

void repairKeyRecord(std::span<std::uint8_t, kKeyRecordSize> record) {
    if (record[KeyField::msgNumber] > kMaxMsgNumber) {
        record[KeyField::msgNumber] = 0;
    }
    if (record[KeyField::outEvent] > kMaxOutEventValue) {
        record[KeyField::outEvent] = OutEventValue::none;
    }
}

void repairVoxRecord(std::span<std::uint8_t, kVoxRecordSize> record) {
    const std::uint8_t priority = record[VoxField::priority];
    // Both 0 and values above 7 become 1, so the stored priority ends within 1..7.
    if (priority == 0 || priority > kMaxPriority) {
        record[VoxField::priority] = 1;
    }
    if (record[VoxField::outEvent] > kMaxOutEventValue) {
        record[VoxField::outEvent] = OutEventValue::none;
    }
}

void clearOutEventReserved(std::span<std::uint8_t> record) {
    // The span must reach both reserved bytes before either is zeroed.
    KV_CHECK_BOUNDS(record.size() >= OutEventField::reserved + 2);
    record[OutEventField::reserved] = 0;
    record[OutEventField::reserved + 1] = 0;
}

QStringList keyComboItems(int unit) {
    QStringList items;
    items.reserve(kKeysPerUnit);
    // A negative unit, or one at kIoCardCount or above, gets plain "Key n" captions only.
    const bool ioCard = unit >= 0 && unit < kIoCardCount;
    // Keys 0..kPttLockKey-1 get numbered captions (shown from 1); the three fixed items follow
    // them.
    for (int k = 0; k < kPttLockKey; ++k) {
        const bool input = ioCard && k < kKeysWithInput;
        items.append((input ? QStringLiteral("Key/input ") : QStringLiteral("Key ")) +
                     QString::number(k + 1));
    }
    items.append(QStringLiteral("PTT/Lock"));
    items.append(QStringLiteral("ALL Esp. ") + QString::number(2));
    items.append(QStringLiteral("ALL Esp. ") + QString::number(3));
    return items;
}

}  // namespace editor
