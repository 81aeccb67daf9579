// TForm1: the Report menu. Every report runs the pre-check, takes one copy of the master status,
// makes its lines (report_bodies.h) and writes them into the report window.
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <functional>
#include <mutex>

#include "data/dati.h"
#include "link/usb_state.h"
#include "mainwindow/dbl_click_label.h"
#include "mainwindow/drop_down_combo.h"
#include "mainwindow/form1.h"
#include "platform/gui/message_box.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "reports/report_bodies.h"
#include "reportwindow/listForm.h"

namespace {

// Applied only when the report frame is a configuration frame, in showReport.
constexpr int kConfigurationReportWidth = 800;

// Copied under the lock so that a block the worker is writing is never seen half old, half new.
TMasterStatus masterStatusCopy() {
    std::lock_guard lock(StatusImageMutex);
    return MasterStatus;
}

// Looks the label up by object name; with no such child the caption is an empty string rather than
// an error.
QString labelCaption(const QWidget* form, const char* name) {
    const auto* label = form->findChild<const QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
}

}  // namespace

// Returns 0 to go ahead, or 1 after a warning box. A status report needs only a connected master.
// Every other kind also needs a configuration uploaded from that master and left unmodified.
int TForm1::checkReport(int kind) {
    static const QString statusCaption = QStringLiteral("Status Report");
    static const QString configurationCaption = QStringLiteral("Configuration Report");
    // Any kind other than rkStatus takes the configuration caption, the three configuration
    // reports among them.
    const QString& caption = kind == rkStatus ? statusCaption : configurationCaption;
    const auto refuse = [&](const char* text) {
        kv::messageBox(this, QString::fromLatin1(text), caption, kv::MsgButtons::Ok,
                       kv::MsgIcon::Warning);
        return 1;
    };
    if (ConnectionState != csConnected)
        return refuse("No master connected");
    if (kind == rkStatus)
        return 0;
    if (ConfigOrigin != coMaster)
        return refuse("Configuration not Uploaded");
    if (ConfigModified != 0)
        return refuse("Configuration modified");
    // The chime bit shares the byte; only the address bits count.
    if ((ConfigMasterAddress & MasterFlags::addressMask) != masterStatusCopy().masterAddress())
        return refuse("Configuration is not uploaded from the connected master");
    return 0;
}

void TForm1::writeReportLine(const QString& line, ReportStyle style) {
    ::writeReportLine(*Form3, line, style);
}

// Read from the labels at call time, so names edited in this run appear in the report.
std::array<QString, kUnitNameCount> TForm1::unitCaptions() const {
    UnitCaptions captions;
    for (int u = 0; u < kUnitNameCount; ++u)
        captions[std::size_t(u)] = UnitNameLabels[std::size_t(u)]->text();
    return captions;
}

MasterPanelReading TForm1::readMasterPanel() const {
    MasterPanelReading panel;
    for (int t = 0; t < kLevelCount; ++t) {
        // A missing LabelVol entry leaves its caption empty, while every LevelBars entry is read
        // unguarded.
        if (LabelVol[std::size_t(t)] != nullptr)
            panel.levelCaptions[std::size_t(t)] = LabelVol[std::size_t(t)]->text();
        const int position = LevelBars[std::size_t(t)]->value();
        // The two master levels run the other way on their bars.
        const bool inverted = t == LevelIndex::speechMaster || t == LevelIndex::musicMaster;
        // A master bar at its top position therefore reads as level 0, and one at 0 reads as
        // kMaxLevel.
        panel.levels[std::size_t(t)] = inverted ? kMaxLevel - position : position;
    }
    for (int k = 0; k < kMusicNameCount; ++k)
        panel.musicSourceCaptions[std::size_t(k)] = MusicSourceLabels[std::size_t(k)]->text();
    panel.musicSourceCaption = labelCaption(this, "LabelMusicAtt");
    panel.musicSelected = CbMusicAtt->currentText();
    panel.musicOnRemoteCaption = labelCaption(this, "LabelMoR");
    panel.musicOnRemote = SPMoR->down();
    panel.addressText = STAddr->text();
    panel.chime = SPChime->down();
    panel.unitCaptions = unitCaptions();
    return panel;
}

// With no report window there is nowhere to write, so the report is silently dropped.
void TForm1::showReport(int kind, int masterAddress, ReportLines body) {
    if (Form3 == nullptr)
        return;
    const ReportFrame& frame = reportFrame(ReportKind(kind));
    // composeReport wraps the body in the frame's lines, stamped with the current local time.
    const ReportLines lines =
        composeReport(frame, masterAddress, kv::localTimeNow(), std::move(body));
    Form3->setWindowTitle(frame.caption);
    // Clearing and every line fall inside one update bracket, so the window is redrawn once at
    // endUpdate.
    Form3->beginUpdate();
    Form3->clearReport();
    if (frame.configuration)
        Form3->setOuterWidth(kConfigurationReportWidth);
    for (const ReportLine& line : lines)
        writeReportLine(line.text, line.style);
    Form3->endUpdate();
    Form3->showReport();
}

// The body is built only after the check passes, and always from the single copy taken below.
void TForm1::runReport(int kind, const std::function<ReportLines(const TMasterStatus&)>& body) {
    if (checkReport(kind) != 0)
        return;
    // One copy for the whole report: a status read meanwhile cannot change it halfway.
    const TMasterStatus status = masterStatusCopy();
    showReport(kind, status.masterAddress(), body(status));
}

void TForm1::Status1Click(QObject*) {
    // The panel is read when the report runs, so it shows the controls as they stand at the click.
    runReport(rkStatus, [this](const TMasterStatus& status) {
        return statusReportBody(readMasterPanel(), status);
    });
}

void TForm1::Connectedunits1Click(QObject*) {
    runReport(rkDeskUnits, [this](const TMasterStatus& status) {
        return deskUnitReportBody(status, ConfigImage, unitCaptions());
    });
}

void TForm1::ConnectedIOcard1Click(QObject*) {
    runReport(rkIoCards, [this](const TMasterStatus& status) {
        return ioCardReportBody(status, ConfigImage, unitCaptions());
    });
}

void TForm1::imers1Click(QObject*) {
    // Timers come from the configuration image alone, so the status copy is taken but unused.
    runReport(rkTimers, [](const TMasterStatus&) { return timerReportBody(ConfigImage); });
}
