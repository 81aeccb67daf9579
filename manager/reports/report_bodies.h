// The main window's four reports as lines: each body reads only the images and names it is
// given, so a report is made from one copy of the master status and cannot change halfway.
// The main window's Report menu (mainwindow/report_menu.cpp) runs the pre-check and writes the
// lines into Form3.
#pragma once

#include <QLocale>
#include <QString>
#include <array>

#include "data/config_image.h"
#include "data/name_lists.h"
#include "data/status_images.h"
#include "platform/core/date_format.h"
#include "reportwindow/report_line.h"

// The report kinds of the pre-check: 0 the status report, any other a configuration report.
enum ReportKind : int { rkStatus = 0, rkDeskUnits = 1, rkIoCards = 2, rkTimers = 3 };

// The captions of the unit name texts (UnitNameLabels), name and number.
using UnitCaptions = std::array<QString, kUnitNameCount>;

// What the master panel shows, as the status report reads it from the controls.
struct MasterPanelReading {
    std::array<QString, kLevelCount> levelCaptions;  // LabelVol captions; 7..11 unused
    std::array<int, kLevelCount> levels{};           // the level values the sliders show
    std::array<QString, kMusicNameCount> musicSourceCaptions;
    QString musicSourceCaption;    // LabelMusicAtt
    QString musicSelected;         // the text of CbMusicAtt
    QString musicOnRemoteCaption;  // LabelMoR
    bool musicOnRemote = false;
    QString addressText;  // STAddr
    bool chime = false;
    UnitCaptions unitCaptions;
};

ReportLines statusReportBody(const MasterPanelReading& panel, const TMasterStatus& status);
ReportLines deskUnitReportBody(const TMasterStatus& status, const TConfigImage& image,
                               const UnitCaptions& captions);
ReportLines ioCardReportBody(const TMasterStatus& status, const TConfigImage& image,
                             const UnitCaptions& captions);
ReportLines timerReportBody(const TConfigImage& image, const QLocale& locale = QLocale::system());

// The texts that frame each report.
struct ReportFrame {
    QString caption;       // the window caption
    QString title;         // followed by the master address
    QString nothingFound;  // empty for the status report, which has no such line
    bool configuration = false;
};
const ReportFrame& reportFrame(ReportKind kind);

// The whole report: title with the master address, creation line from `now`, an empty line,
// the body, and for a configuration report with an empty body its nothing-found line.
ReportLines composeReport(const ReportFrame& frame, int masterAddress, const kv::SystemTime& now,
                          ReportLines body, const QLocale& locale = QLocale::system());
