// Helpers of the report body tests: lines printed readably in failures, fixtures of status and
// configuration bytes, and the designed unit captions.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>

#include "data/name_lists.h"
#include "reports/report_bodies.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline const char* styleName(ReportStyle style) {
    switch (style) {
        case rsBody:
            return "rsBody";
        case rsSubHeading:
            return "rsSubHeading";
        case rsHeading:
            return "rsHeading";
        case rsTitle:
            return "rsTitle";
        case rsTableRow:
            return "rsTableRow";
        case rsTableHeader:
            return "rsTableHeader";
        default:
            return "other style";
    }
}

inline void PrintTo(const ReportLine& line, std::ostream* out) {
    *out << styleName(line.style) << " \"" << line.text.toStdString() << '"';
}

// The captions the unit name texts show with the default names: "Unit (n)".
inline UnitCaptions defaultUnitCaptions() {
    UnitCaptions captions;
    for (int u = 0; u < kUnitNameCount; ++u)
        captions[std::size_t(u)] = QStringLiteral("Unit (%1)").arg(u + 1);
    return captions;
}

// A status with the given unit states and nothing else.
inline TMasterStatus statusWithUnits(std::initializer_list<std::pair<int, std::uint8_t>> units) {
    TMasterStatus status;
    for (const auto& [u, state] : units)
        status.bytes[MasterOffset::unitStates + std::size_t(u)] = state;
    return status;
}

// Present desk unit and I/O card states.
inline constexpr std::uint8_t kDesk = UnitState::present;
inline constexpr std::uint8_t kCard = UnitState::present | UnitState::ioCard;

// Lines [from, from + count) of a report.
inline ReportLines slice(const ReportLines& lines, std::size_t from, std::size_t count) {
    if (from >= lines.size())
        return {};
    return ReportLines(lines.begin() + std::ptrdiff_t(from),
                       lines.begin() + std::ptrdiff_t(std::min(lines.size(), from + count)));
}
