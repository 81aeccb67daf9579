// The editor's five check lists, apart from the report window: each walks the working copy and
// gives the lines of the records that match its condition. Unit captions are those the main
// window shows for units 1..16.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "data/config_image.h"
#include "data/name_lists.h"

namespace editor {

enum class CheckReport {
    KeysWithEvent,        // keys and inputs with a message or an output event
    KeysWithoutZones,     // keys and inputs with no zones
    MsgEventsWithOutput,  // message events with an output event
    IncompleteMsgEvents,  // message events with no message or no zones
    ProgrammedTimers,     // timer events with an output event or a message list
};

using UnitCaptions = std::array<QString, kUnitNameCount>;

inline constexpr char kNoMatchLine[] = "No match found";

// The report's title (also the report window's caption).
QString checkReportTitle(CheckReport report);

// The lines of the matching records, in record order; empty when none matches.
QStringList checkReportLines(CheckReport report, const TConfigImage& image,
                             const UnitCaptions& units);

// The label of key k in these lists: " - Key/input 1".." - Key/input 6" on every unit,
// " - Key 7".." - Key 36", " - PTT/Lock", " - ALL Esp. 1", " - ALL Esp. 2".
QString checkReportKeyLabel(int k);

}  // namespace editor
