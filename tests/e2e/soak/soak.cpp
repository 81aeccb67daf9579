// A long run of the manager against r4720-sim (make soak; not part of CI): the program's forms
// made as kv4720 makes them, in this process and offscreen, the emulated master over a
// pseudo-terminal. Every 7 s the master is unplugged and plugged in again 1.5 s later; every
// 0.5 s the user moves a level bar. At the end it reports the memory in use at the start and the
// end, and what became of every edit: it reached the master, a later edit of the same bar went in
// its place, the link dropped it as it is meant to (the edit was made while no master was
// connected or before the first refresh after the identification, or its write failed at an
// unplug), or it is still pending. An edit that is none of these is a fault.
//
//   kv4720_soak [--seconds 600] [--unplug-every 7000] [--edit-every 500]   (milliseconds)
#include <QApplication>
#include <QDir>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/datamodule.h"
#include "data/dati.h"
#include "editor/config.h"
#include "link/thread_usb.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "mainwindow/about_box.h"
#include "mainwindow/form1.h"
#include "msgfolder/sdimain.h"
#include "platform/gui/application.h"
#include "platform/gui/fonts.h"
#include "reportwindow/listForm.h"
#include "sim_process.h"
#include "sim_trace.h"

namespace {

constexpr int kLevelBar = 5;  // a horizontal bar: byte 5 of page 0 is its position
constexpr int kPluggedOutMs = 1500;
constexpr int kSampleEveryMs = 60000;
// The first refresh after an identification request: the 500 ms of the identify step, the first
// status read's 100 ms, and some room.
constexpr double kFirstRefreshAfterMs = 700;

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Resident memory in KiB of a process ("self" or a pid), from /proc.
long residentKiB(const std::string& process) {
    std::ifstream status("/proc/" + process + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Edit {
    double atMs;
    int value;
    // A master was connected when the user moved the bar, and its first refresh had run: that
    // one raises no request, so an edit made before it is not sent.
    bool sendable;
};

struct Outcome {
    int reached = 0;
    int superseded = 0;
    int dropped = 0;
    int pending = 0;
    int wrong = 0;
};

// What became of each edit, from the writes of page 0 the master received, the unplugs and the
// link's new identifications (each follows a failure).
Outcome account(const std::vector<Edit>& edits, const std::vector<double>& unplugs,
                const std::vector<kv::e2e::TraceFrame>& frames, bool writePending) {
    struct Write {
        double atMs;
        int value;
    };
    std::vector<Write> writes;
    std::vector<double> failures = unplugs;  // an unplug, or the identification after a failure
    for (const auto& f : frames) {
        if (f.request && f.command == CMD_WRITE_BLOCK && f.index == 0 && f.payload.size() == 64)
            writes.push_back({f.atMs, f.payload[kLevelBar]});
        if (f.request && f.command == CMD_IDENTIFY)
            failures.push_back(f.atMs);
    }
    std::sort(failures.begin(), failures.end());
    Outcome o;
    std::size_t w = 0;
    std::size_t id = 0;  // the first failure at or after the edit
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const Edit& e = edits[i];
        const double next = i + 1 < edits.size() ? edits[i + 1].atMs : 1e300;
        while (w < writes.size() && writes[w].atMs < e.atMs)
            ++w;
        while (id < failures.size() && failures[id] < e.atMs)
            ++id;
        const bool written = w < writes.size() && writes[w].atMs < next;
        const double until = written ? writes[w].atMs : next;
        const bool failedBetween = id < failures.size() && failures[id] < until;
        if (written && writes[w].value == e.value)
            ++o.reached;
        else if (!e.sendable || failedBetween)
            ++o.dropped;
        else if (written) {
            // Connected, no failure, and the next write carried another value.
            ++o.wrong;
            std::printf(
                "wrong: edit to %d at %.0f ms; the next write at %+.0f ms carried %d; "
                "the failures before and after at %+.0f and %+.0f ms\n",
                e.value, e.atMs, writes[w].atMs - e.atMs, writes[w].value,
                id > 0 ? failures[id - 1] - e.atMs : 0.0,
                id < failures.size() ? failures[id] - e.atMs : 0.0);
        } else if (i + 1 < edits.size())
            ++o.superseded;
        else if (writePending)
            ++o.pending;
        else
            ++o.wrong;
    }
    return o;
}

struct Options {
    int seconds = 600;
    int unplugEveryMs = 7000;
    int editEveryMs = 500;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (value <= 0)
            return false;
        if (name == "--seconds")
            o.seconds = value;
        else if (name == "--unplug-every")
            o.unplugEveryMs = value;
        else if (name == "--edit-every")
            o.editEveryMs = value;
        else
            return false;
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: kv4720_soak [--seconds N] [--unplug-every MS] [--edit-every MS]\n");
        return 2;
    }
    kv::e2e::TempFolder folder("kv4720-soak");
    if (!folder.ok() || !QDir::setCurrent(QString::fromStdString(folder.path())))
        return 1;
    kv::e2e::SimProcess sim(R4720_SIM_PROGRAM,
                            kv::e2e::SimOptions(folder.file("tty")).trace(folder.file("trace")));
    if (!sim.ready()) {
        std::fprintf(stderr, "r4720-sim did not start\n");
        return 1;
    }
    qputenv("KV4720_DEVICE", QByteArray::fromStdString(sim.link()));
    // Only the page-0 writes and the identifications are kept: the soak's own memory stays flat.
    kv::e2e::TraceFollower trace(sim.trace(), [](const kv::e2e::TraceFrame& f) {
        return f.request &&
               (f.command == CMD_IDENTIFY || (f.command == CMD_WRITE_BLOCK && f.index == 0));
    });

    TApplication application(argc, argv);
    kv::registerClassLibraryFonts();
    auto* form = new TForm1();
    form->show();
    DataModule1 = new TDataModule1();
    Form2 = new TForm2(form->helpGlyph, form);
    AboutBoxMain = new TAboutBoxMain();
    SDIAppForm = new TSDIAppForm();
    Form3 = new TForm3();

    const std::string simPid = std::to_string(sim.pid());
    std::vector<Edit> edits;
    std::vector<double> unplugTimes;
    long rssStart = -1;
    long simRssStart = -1;
    bool simFailed = false;
    const double started = nowMs();
    QSlider* bar = form->LevelBars[kLevelBar];
    // The time of the latest identify request the master received.
    double identifiedAt = 0;
    const auto lastIdentification = [&] {
        for (const auto& f : trace.update())
            if (f.request && f.command == CMD_IDENTIFY)
                identifiedAt = std::max(identifiedAt, f.atMs);
        return identifiedAt;
    };

    int step = 1;
    int refusedByWindow = 0;  // key presses on the bar while the window keeps it disabled
    QTimer editTimer;
    QObject::connect(&editTimer, &QTimer::timeout, [&] {
        const int before = bar->value();
        if (before + step < bar->minimum() || before + step > bar->maximum())
            step = -step;
        QTest::keyClick(bar, step > 0 ? Qt::Key_Right : Qt::Key_Left);
        if (bar->value() == before) {
            ++refusedByWindow;
            return;
        }
        const double at = nowMs();
        edits.push_back({at, bar->value(),
                         ConnectionState == csConnected && FirstStatusAfterConnect == 0 &&
                             at - lastIdentification() > kFirstRefreshAfterMs});
    });
    QTimer unplugTimer;
    // Coarse timers would be moved onto the edits' ticks.
    editTimer.setTimerType(Qt::PreciseTimer);
    unplugTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&unplugTimer, &QTimer::timeout, [&] {
        unplugTimes.push_back(nowMs());
        if (!sim.unplug()) {
            simFailed = true;
            return;
        }
        QTimer::singleShot(kPluggedOutMs, [&] { simFailed |= !sim.plug(); });
    });
    const auto sample = [&](const char* when) {
        std::printf("%-6s %6.0f s: manager %ld KiB, r4720-sim %ld KiB, %zu edits, %zu unplugs\n",
                    when, (nowMs() - started) / 1000, residentKiB("self"), residentKiB(simPid),
                    edits.size(), unplugTimes.size());
        std::fflush(stdout);
    };
    QTimer sampleTimer;
    QObject::connect(&sampleTimer, &QTimer::timeout, [&] { sample("rss"); });

    // Once the master is connected: the figures at the start, then the run.
    QTimer startTimer;
    QObject::connect(&startTimer, &QTimer::timeout, [&] {
        if (ConnectionState != csConnected)
            return;
        startTimer.stop();
        rssStart = residentKiB("self");
        simRssStart = residentKiB(simPid);
        sample("start");
        editTimer.start(options.editEveryMs);
        // Half an edit period apart, so that the link has seen an unplug before the next edit.
        QTimer::singleShot(options.editEveryMs / 2,
                           [&] { unplugTimer.start(options.unplugEveryMs); });
        sampleTimer.start(kSampleEveryMs);
        QTimer::singleShot(options.seconds * 1000, [&] {
            editTimer.stop();
            unplugTimer.stop();
            // The last edit gets its time to go out; the master is back by then.
            QTimer::singleShot(3000, [&] { application.quit(); });
        });
    });
    startTimer.start(50);
    application.exec();

    const bool connected = ConnectionState == csConnected;
    const bool writePending = reqMasterWrite != 0 || EditFlags.levelFlags[kLevelBar].changed;
    sample("end");
    const long rssEnd = residentKiB("self");
    const long simRssEnd = residentKiB(simPid);
    shutdownLink();
    delete Form3;
    delete SDIAppForm;
    delete AboutBoxMain;
    delete Form2;
    delete DataModule1;
    delete form;

    const Outcome o = account(edits, unplugTimes, trace.update(), writePending);
    int identifications = 0;
    for (const auto& f : trace.frames())
        identifications += f.request && f.command == CMD_IDENTIFY;
    std::printf(
        "\nsoak of %d s: %zu unplugs, %d identifications, %zu edits, %d key presses on "
        "the disabled bar\n",
        options.seconds, unplugTimes.size(), identifications, edits.size(), refusedByWindow);
    std::printf(
        "memory: manager %ld KiB at the start, %ld KiB at the end (%+ld KiB); "
        "r4720-sim %ld KiB, %ld KiB\n",
        rssStart, rssEnd, rssEnd - rssStart, simRssStart, simRssEnd);
    std::printf(
        "edits: %d reached the master, %d gave way to a later edit, %d dropped by the "
        "link (no master yet, or the write failed), %d pending, %d wrong\n",
        o.reached, o.superseded, o.dropped, o.pending, o.wrong);
    const bool ok = connected && !simFailed && o.wrong == 0 && rssStart > 0;
    std::printf("%s%s%s\n", ok ? "soak passed" : "soak FAILED",
                connected ? "" : ": the master is not connected at the end",
                simFailed ? ": the emulator did not unplug or plug in" : "");
    return ok ? 0 : 1;
}
