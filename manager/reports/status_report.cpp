// Status1's body: what the master panel shows (levels, music source, address, chime), the
// firmware release, and the units and slaves present.
#include "reports/report_bodies.h"
#include "reports/report_tables.h"

using report_tables::connectionLine;
using report_tables::number;

namespace {

// Both texts are built once, so the returned reference stays valid for the life of the program.
const QString& onOff(bool on) {
    static const QString onText = QStringLiteral("ON");
    static const QString offText = QStringLiteral("OFF");
    return on ? onText : offText;
}

void section(ReportLines& out, const char* heading) {
    out.push_back({QString::fromLatin1(heading), rsHeading});
    out.push_back({QString(), rsHeading});
}

void levelLine(ReportLines& out, const QString& caption, int level) {
    out.push_back({caption + QStringLiteral(" setting = ") + number(level), rsBody});
}

// u is zero-based and shown as u + 1. The I/O card bit picks the caption, and only a desk
// microphone gets a priority line, taken from the priority bits of its state.
void appendUnit(ReportLines& out, int u, std::uint8_t state, const QString& caption) {
    const bool card = state & UnitState::ioCard;
    out.push_back(
        {(card ? QStringLiteral("IO card ") : QStringLiteral("Desk microphone ")) + caption,
         rsSubHeading});
    out.push_back({QStringLiteral("Address = ") + number(u + 1), rsBody});
    if (!card)
        out.push_back(
            {QStringLiteral("Priority = ") + number(state & UnitState::priorityMask), rsBody});
    out.push_back({connectionLine(state), rsBody});
    out.push_back({QString(), rsBody});
}

}  // namespace

ReportLines statusReportBody(const MasterPanelReading& panel, const TMasterStatus& status) {
    ReportLines out;
    const auto& caption = panel.levelCaptions;
    const auto& level = panel.levels;

    // Each section is a heading, an empty line, its own lines and a closing empty line.
    section(out, "Music level control settings:");
    levelLine(out, caption[LevelIndex::musicMaster], level[LevelIndex::musicMaster]);
    // Each music source line takes its caption from musicSourceCaptions but its level from the
    // slots after musicSource1, so the sources must keep the same order in both.
    for (int k = 0; k < kMusicNameCount; ++k)
        levelLine(out, panel.musicSourceCaptions[std::size_t(k)],
                  level[std::size_t(LevelIndex::musicSource1 + k)]);
    out.push_back({QString(), rsBody});

    section(out, "Speech level control settings:");
    levelLine(out, caption[LevelIndex::speechMaster], level[LevelIndex::speechMaster]);
    // Every level index from vox1Input to remoteInput gets a line with its own caption, so those
    // indexes must stay adjacent in LevelIndex.
    for (int t = LevelIndex::vox1Input; t <= LevelIndex::remoteInput; ++t)
        levelLine(out, caption[std::size_t(t)], level[std::size_t(t)]);
    out.push_back({QString(), rsBody});

    section(out, "VOX threshold level settings:");
    levelLine(out, caption[LevelIndex::vox1Threshold], level[LevelIndex::vox1Threshold]);
    levelLine(out, caption[LevelIndex::vox2Threshold], level[LevelIndex::vox2Threshold]);
    out.push_back({QString(), rsBody});

    section(out, "Music source selections:");
    out.push_back(
        {panel.musicSourceCaption + QStringLiteral(" selected = ") + panel.musicSelected, rsBody});
    out.push_back(
        {panel.musicOnRemoteCaption + QStringLiteral(" setting = ") + onOff(panel.musicOnRemote),
         rsBody});
    out.push_back({QString(), rsBody});

    section(out, "Connected master settings:");
    out.push_back({QStringLiteral("Master address = ") + panel.addressText, rsBody});
    out.push_back({QStringLiteral("Chime enable = ") + onOff(panel.chime), rsBody});
    // Two status bytes give the release as major.minor: bytes 2 and 15 read "2.15".
    out.push_back({QStringLiteral("Master firmware release = ") +
                       number(status.bytes[MasterOffset::firmwareMajor]) + QLatin1Char('.') +
                       number(status.bytes[MasterOffset::firmwareMinor]),
                   rsBody});
    out.push_back({QString(), rsBody});

    section(out, "Units/IO cards connected to master:");
    for (int u = 0; u < kStatusUnitCount; ++u) {
        const std::uint8_t state = status.unitState(u);
        // Only the present bit is tested here, so desk microphones and I/O cards both appear, in
        // address order.
        if (state & UnitState::present)
            appendUnit(out, u, state, panel.unitCaptions[std::size_t(u)]);
    }

    // When no unit or slave is present, only the headings remain, because the status frame has no
    // nothing-found line.
    section(out, "Slave units connected to the master:");
    for (int s = 0; s < kSlaveCount; ++s) {
        const auto slave = status.slaveState(s);
        if (!slavePresent(slave))
            continue;
        // Slave addresses are shown counted from zero, unlike unit addresses. The group keeps only
        // its low three bits, so it reads 0 to 7.
        out.push_back({QStringLiteral("Slave address = ") + number(s) +
                           QStringLiteral("  -  Group = ") + number(slaveGroup(slave) & 7),
                       rsBody});
        out.push_back({QString(), rsBody});
    }
    return out;
}
