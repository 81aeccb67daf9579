// TForm2: the five check-report buttons. Each lists the matching records of the working copy
// (changes not yet kept included) into the report window, which then offers its own save and
// print; the editor stays open.
#include "data/dati.h"
#include "editor/check_reports.h"
#include "editor/config.h"
#include "reportwindow/listForm.h"

namespace {

constexpr int kTitleSize = 12;
constexpr int kBodySize = 8;
// The title and the empty line below it.
constexpr int kHeaderLines = 2;

editor::UnitCaptions shownUnitCaptions() {
    editor::UnitCaptions captions;
    for (int u = 0; u < kUnitNameCount; ++u) {
        captions[std::size_t(u)] = unitCaption(u);
    }
    return captions;
}

// The attributes are set here on the report window's text, not through a report style: the
// face stays what the text already holds.
void writeCheckReport(editor::CheckReport report) {
    if (Form3 == nullptr) {
        return;
    }
    TForm3& window = *Form3;
    window.setWindowTitle(editor::checkReportTitle(report));
    window.beginUpdate();  // up to 626 lines, laid out once
    window.clearReport();
    window.setParagraphAlignment(Qt::AlignHCenter);
    window.setUnderline(true);
    window.setFontSize(kTitleSize);
    window.addLine(window.windowTitle());
    window.addLine(QString());
    window.setFontSize(kBodySize);
    window.setUnderline(false);
    window.setParagraphAlignment(Qt::AlignLeft);
    for (const QString& line : editor::checkReportLines(report, editImage, shownUnitCaptions())) {
        window.addLine(line);
    }
    if (window.lineCount() <= kHeaderLines) {
        window.addLine(QString::fromLatin1(editor::kNoMatchLine));
    }
    window.endUpdate();
    window.showReport();
}

}  // namespace

void TForm2::Button3Click(QObject*) {
    writeCheckReport(editor::CheckReport::KeysWithEvent);
}

void TForm2::Button4Click(QObject*) {
    writeCheckReport(editor::CheckReport::KeysWithoutZones);
}

void TForm2::Button5Click(QObject*) {
    writeCheckReport(editor::CheckReport::MsgEventsWithOutput);
}

void TForm2::Button6Click(QObject*) {
    writeCheckReport(editor::CheckReport::IncompleteMsgEvents);
}

void TForm2::Button7Click(QObject*) {
    writeCheckReport(editor::CheckReport::ProgrammedTimers);
}
