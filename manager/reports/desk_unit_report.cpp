// Connectedunits1's body: the 39 keys of every present desk microphone unit, a key table with
// message and output event, then 13 zone tables of three keys each.
#include "reports/report_bodies.h"
#include "reports/report_tables.h"

using namespace report_tables;

namespace {

// 11 characters.
QString keyCell(int k) {
    // The three special keys have fixed labels; any other key k shows k + 1, with one space less
    // before a two-digit number so the cell keeps its width: k = 3 gives "Key  4    |", k = 12
    // gives "Key 13    |".
    switch (k) {
        case kPttLockKey:
            return QStringLiteral("PTT/Lock  |");
        case kAllEspKey1:
            return QStringLiteral("ALL Esp.1 |");
        case kAllEspKey2:
            return QStringLiteral("ALL Esp.2 |");
        default:
            return (k < 9 ? QLatin1StringView("Key  ") : QLatin1StringView("Key ")) +
                   number(k + 1) + QLatin1StringView("    |");
    }
}

// 19 characters, the key numbers of zone table t being 3t + 1 .. 3t + 3.
QString zoneTableKeyCell(int t, int k) {
    switch (k) {
        case kPttLockKey:
            return QStringLiteral(" PTT/Lock         |");
        case kAllEspKey1:
            return QStringLiteral(" ALL Esp.1        |");
        case kAllEspKey2:
            return QStringLiteral(" ALL Esp.2        |");
        default:
            // t < 3 is the same test as k < 9 in keyCell, because table t starts at key 3t: t = 2
            // covers keys 6 to 8, shown as 7 to 9.
            return (t < 3 ? QLatin1StringView(" Key  ") : QLatin1StringView(" Key ")) +
                   number(k + 1) + QLatin1StringView("           |");
    }
}

void appendUnit(ReportLines& out, int u, std::uint8_t state, const TConfigImage& image,
                const QString& caption) {
    out.push_back({QStringLiteral("Configuration of desk microphone ") + caption, rsHeading});
    out.push_back({QString(), rsHeading});
    out.push_back({QStringLiteral("Address = ") + number(u + 1), rsBody});
    // Only the bits under priorityMask are printed as the priority; the other bits of the state
    // byte are left out.
    out.push_back(
        {QStringLiteral("Priority = ") + number(state & UnitState::priorityMask), rsBody});
    out.push_back({connectionLine(state), rsBody});
    out.push_back({QString(), rsBody});
    out.push_back({QStringLiteral("Key       |Message|Output event|"), rsTableHeader});
    // One row per key, with the message number and output event taken from that unit's key record.
    for (int k = 0; k < kKeysPerUnit; ++k) {
        const auto key = image.keyRecord(u, k);
        out.push_back({keyCell(k) + messageCell(key[KeyField::msgNumber]) +
                           outputCell(key[KeyField::outEvent]),
                       rsTableRow});
    }
    // Table t is passed its first key, 3t, and the cells for keys 3t, 3t + 1 and 3t + 2.
    for (int t = 0; t < kKeysPerUnit / 3; ++t) {
        const int k = 3 * t;
        appendZoneTable(
            out, {zoneTableKeyCell(t, k), zoneTableKeyCell(t, k + 1), zoneTableKeyCell(t, k + 2)},
            image, u, k);
    }
}

}  // namespace

ReportLines deskUnitReportBody(const TMasterStatus& status, const TConfigImage& image,
                               const UnitCaptions& captions) {
    ReportLines out;
    for (int u = 0; u < kUnitCount; ++u) {
        const std::uint8_t state = status.unitState(u);
        // Only units that are present and have no ioCard bit get a section; with none of them, the
        // body has no lines.
        if ((state & UnitState::present) && !(state & UnitState::ioCard))
            appendUnit(out, u, state, image, captions[std::size_t(u)]);
    }
    return out;
}
