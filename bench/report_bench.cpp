// The desk-unit report of 16 present desk units (16 x 553 lines): from the menu click to the
// report window shown and painted, the making of its lines alone, and the resident memory after
// the first and after twenty such reports. Reports figures only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <fstream>
#include <memory>

#include "data/datamodule.h"
#include "data/dati.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"
#include "reports/report_bodies.h"
#include "reportwindow/listForm.h"

namespace {

// The program's windows in a folder of their own, without a device, and a master with 16 desk
// units whose default configuration was uploaded from it.
struct ConnectedWindows {
    QTemporaryDir folder;
    QString previousDir = QDir::currentPath();
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TDataModule1> data;
    std::unique_ptr<TForm3> report;

    ConnectedWindows() {
        QDir::setCurrent(folder.path());
        qputenv("KV4720_DEVICE", QFile::encodeName(folder.filePath("no-device")));
        form = std::make_unique<TForm1>();
        data = std::make_unique<TDataModule1>();
        DataModule1 = data.get();
        report = std::make_unique<TForm3>();
        Form3 = report.get();
        for (int u = 0; u < kStatusUnitCount; ++u)
            MasterStatus.bytes[MasterOffset::unitStates + std::size_t(u)] =
                std::uint8_t(UnitState::present | (u % 8) | (u % 2 ? UnitState::lineB : 0));
        // A message and an output event on every fourth key.
        for (int u = 0; u < kUnitCount; ++u)
            for (int k = 0; k < kKeysPerUnit; k += 4) {
                ConfigImage.keyRecord(u, k)[KeyField::msgNumber] = std::uint8_t(k + 1);
                ConfigImage.keyRecord(u, k)[KeyField::outEvent] = std::uint8_t(k % 66);
            }
        ConnectionState = csConnected;
        ConfigOrigin = coMaster;
        ConfigModified = 0;
        ConfigMasterAddress = 0;
        form->refreshMasterPanel();
    }
    ~ConnectedWindows() {
        Form3 = nullptr;
        report.reset();
        DataModule1 = nullptr;
        data.reset();
        form.reset();
        ConnectionState = csNotConnected;
        QDir::setCurrent(previousDir);
    }
};

// Menu click to the window shown: the pre-check, the lines, writing them into the window, and
// the first paint of the shown window. Each round starts with the window hidden.
void DeskUnitReportFromMenuToWindowShown(benchmark::State& state) {
    ConnectedWindows windows;
    for (auto _ : state) {
        state.PauseTiming();
        windows.report->hide();
        QApplication::processEvents();
        state.ResumeTiming();
        windows.form->Connectedunits1->trigger();
        windows.report->repaint();
        QApplication::processEvents();
    }
    state.counters["lines"] = windows.report->lineCount();
}
BENCHMARK(DeskUnitReportFromMenuToWindowShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The resident size of this process in MiB (/proc/self/statm: pages in memory, second field).
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Twenty reports, each replacing the one before: what stays in memory after the first and after
// the twentieth (a replaced report must not stay).
void DeskUnitReportResidentAfterTwentyReports(benchmark::State& state) {
    ConnectedWindows windows;
    double afterFirst = 0;
    double afterTwenty = 0;
    for (auto _ : state) {
        for (int report = 1; report <= 20; ++report) {
            windows.form->Connectedunits1->trigger();
            windows.report->repaint();
            QApplication::processEvents();
            if (report == 1)
                afterFirst = residentMiB();
        }
        afterTwenty = residentMiB();
    }
    state.counters["resident_after_1_MiB"] = afterFirst;
    state.counters["resident_after_20_MiB"] = afterTwenty;
}
BENCHMARK(DeskUnitReportResidentAfterTwentyReports)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same report's lines only, as the body and its frame make them.
void DeskUnitReportLinesOnly(benchmark::State& state) {
    ConnectedWindows windows;
    UnitCaptions captions;
    for (int u = 0; u < kUnitNameCount; ++u)
        captions[std::size_t(u)] = unitCaption(u);
    std::size_t lines = 0;
    for (auto _ : state) {
        ReportLines report = composeReport(reportFrame(rkDeskUnits), 0, kv::localTimeNow(),
                                           deskUnitReportBody(MasterStatus, ConfigImage, captions));
        lines = report.size();
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(DeskUnitReportLinesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
