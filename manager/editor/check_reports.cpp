/*
 * Builds the editor's five check lists from a configuration image. checkReportLines picks one of
 * five private walkers by the CheckReport value. Each walker scans one kind of record in ascending
 * order and appends one text line for every record that meets its condition. The key walkers scan
 * every key of every unit and open each line with that unit's caption from UnitCaptions. The event
 * walkers number their records from 1. zonesEmpty is shared by the key-without-zones and
 * incomplete-message-event checks, since both kinds of record hold the same zone masks.
 */
#include "editor/check_reports.h"

namespace editor {

namespace {

// Bytes 0..29, all 40 bits of the six masks, are zero.
bool zonesEmpty(std::span<const std::uint8_t, kKeyRecordSize> record) {
    // Stops at the first master whose mask has any bit set, so one set bit anywhere makes the
    // record non-empty.
    for (int m = 0; m < kMasterCount; ++m) {
        if (!maskAllClear40(recordMask(record, m, KeyField::zones))) {
            return false;
        }
    }
    return true;
}

QString number(int value) {
    return QString::number(value);
}

// A key qualifies when its message number or its output event is non-zero, and the line shows only
// the non-zero parts. Example: key index 1 with message 5 and output event 0 gives the caption,
// then " - Key/input 2 - message 5".
void keysWithEvent(const TConfigImage& image, const UnitCaptions& units, QStringList& lines) {
    for (int u = 0; u < kUnitCount; ++u) {
        for (int k = 0; k < kKeysPerUnit; ++k) {
            const auto key = image.keyRecord(u, k);
            const int msg = key[KeyField::msgNumber];
            const int out = key[KeyField::outEvent];
            if (msg == 0 && out == 0) {
                continue;
            }
            QString line = units[std::size_t(u)] + checkReportKeyLabel(k);
            if (msg != 0) {
                line += QStringLiteral(" - message ") + number(msg);
            }
            if (out != 0) {
                line += QStringLiteral(" - output event ") + number(out);
            }
            lines.append(line);
        }
    }
}

// Lists every key of every unit whose zone masks hold no set bit, with no other detail on the
// line.
void keysWithoutZones(const TConfigImage& image, const UnitCaptions& units, QStringList& lines) {
    for (int u = 0; u < kUnitCount; ++u) {
        for (int k = 0; k < kKeysPerUnit; ++k) {
            if (zonesEmpty(image.keyRecord(u, k))) {
                lines.append(units[std::size_t(u)] + checkReportKeyLabel(k));
            }
        }
    }
}

// Message events are numbered 1..kMsgEventCount, which matches the numbering the editor's CBMsg1
// list shows.
void msgEventsWithOutput(const TConfigImage& image, QStringList& lines) {
    for (int n = 1; n <= kMsgEventCount; ++n) {
        const int out = image.msgEvent(n)[KeyField::outEvent];
        if (out != 0) {
            lines.append(QStringLiteral("Message event ") + number(n) +
                         QStringLiteral(" - output event ") + number(out));
        }
    }
}

// An event is listed when either part is missing, and both tags can appear on one line. Example:
// event 4 with message 0 and empty zones gives "Message event 4 - NO message - NO zones".
void incompleteMsgEvents(const TConfigImage& image, QStringList& lines) {
    for (int n = 1; n <= kMsgEventCount; ++n) {
        const auto event = image.msgEvent(n);
        const bool noMessage = event[KeyField::msgNumber] == 0;
        const bool noZones = zonesEmpty(event);
        if (!noMessage && !noZones) {
            continue;
        }
        QString line = QStringLiteral("Message event ") + number(n);
        if (noMessage) {
            line += QStringLiteral(" - NO message");
        }
        if (noZones) {
            line += QStringLiteral(" - NO zones");
        }
        lines.append(line);
    }
}

// A timer is listed when it has an output event or a non-empty message list. Its line then always
// carries three parts: the output event (or its absence), the list state, and the enabled bit of
// its flags.
void programmedTimers(const TConfigImage& image, QStringList& lines) {
    for (int n = 1; n <= kTimerEventCount; ++n) {
        const auto timer = image.timerEvent(n);
        const int out = timer[TimerField::outEvent];
        const bool hasList = timer[TimerField::msgList] != 0;
        if (out == 0 && !hasList) {
            continue;
        }
        QString line = QStringLiteral("Timer event ") + number(n);
        line += out != 0 ? QStringLiteral(" - output event ") + number(out)
                         : QStringLiteral(" - NO output event ");
        line += hasList ? QStringLiteral(" - message events in list")
                        : QStringLiteral(" - message list EMPTY");
        line += (timer[TimerField::flags] & TimerFlags::enabled) != 0
                    ? QStringLiteral(" - timer enabled")
                    : QStringLiteral(" - timer DISABLED");
        lines.append(line);
    }
}

}  // namespace

QString checkReportTitle(CheckReport report) {
    switch (report) {
        case CheckReport::KeysWithEvent:
            return QStringLiteral("Keys and inputs with message or output event associated");
        case CheckReport::KeysWithoutZones:
            return QStringLiteral("Keys and inputs with no zones associated");
        case CheckReport::MsgEventsWithOutput:
            return QStringLiteral("Message events with output event associated");
        case CheckReport::IncompleteMsgEvents:
            return QStringLiteral("Message events with no messages or zones associated");
        case CheckReport::ProgrammedTimers:
            return QStringLiteral("Programmed timer events");
    }
    // Reached only for a value outside the enum, which yields an empty title.
    return QString();
}

// The ranges are checked in ascending order, so each test only bounds the top of its range. The
// numbering restarts past the PTT/Lock key: the first key after it gives " - ALL Esp. 1".
QString checkReportKeyLabel(int k) {
    if (k < kKeysWithInput) {
        return QStringLiteral(" - Key/input ") + number(k + 1);
    }
    if (k < kPttLockKey) {
        return QStringLiteral(" - Key ") + number(k + 1);
    }
    if (k == kPttLockKey) {
        return QStringLiteral(" - PTT/Lock");
    }
    return QStringLiteral(" - ALL Esp. ") + number(k - kPttLockKey);
}

QStringList checkReportLines(CheckReport report, const TConfigImage& image,
                             const UnitCaptions& units) {
    // Stays empty when nothing matches, and also for a value outside the enum.
    QStringList lines;
    switch (report) {
        case CheckReport::KeysWithEvent:
            keysWithEvent(image, units, lines);
            break;
        case CheckReport::KeysWithoutZones:
            keysWithoutZones(image, units, lines);
            break;
        case CheckReport::MsgEventsWithOutput:
            msgEventsWithOutput(image, lines);
            break;
        case CheckReport::IncompleteMsgEvents:
            incompleteMsgEvents(image, lines);
            break;
        case CheckReport::ProgrammedTimers:
            programmedTimers(image, lines);
            break;
    }
    return lines;
}

}  // namespace editor
