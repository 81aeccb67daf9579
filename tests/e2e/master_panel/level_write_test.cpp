// A level moved on the main window reaches the master: the window and its link worker run in
// this process and reach r4720-sim over a pseudo-terminal through KV4720_DEVICE (the real tty
// backend); the simulator's request trace (--verbose, on its standard error) shows the page
// written and the page read before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSlider>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/dati.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "support/event_pump.h"

namespace {

using namespace std::chrono_literals;
using kv::e2e::framesIn;
using kv::e2e::TraceFrame;

using kv::test::pumpUntil;

constexpr int kRead = 1;
constexpr int kWrite = 2;

// Page-0 reads answered so far (the replies to command 1, index 0).
int pageZeroReplies(const std::vector<TraceFrame>& frames) {
    int n = 0;
    for (const TraceFrame& f : frames)
        n += !f.request && f.command == kRead && f.index == 0 && f.payload.size() == 64;
    return n;
}

// The first page-0 write and the page-0 reply that came last before it.
struct WriteSeen {
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> lastRead;
    std::size_t at = 0;
};

std::optional<WriteSeen> firstPageZeroWrite(const std::vector<TraceFrame>& frames) {
    WriteSeen seen;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TraceFrame& f = frames[i];
        if (!f.request && f.command == kRead && f.index == 0 && f.payload.size() == 64)
            seen.lastRead = f.payload;
        if (f.request && f.command == kWrite && f.index == 0) {
            seen.written = f.payload;
            seen.at = i;
            return seen;
        }
    }
    return std::nullopt;
}

TEST(MasterPanelE2E, ALevelMovedInTheWindowReachesTheMasterAlone) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previousDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const std::string link = folder.filePath("tty").toStdString();
    const std::string trace = folder.filePath("sim.log").toStdString();
    kv::e2e::SimProcess sim(R4720_SIM_PROGRAM, kv::e2e::SimOptions(link).trace(trace));
    ASSERT_TRUE(sim.ready());
    qputenv("KV4720_DEVICE", QByteArray::fromStdString(link));

    {
        TForm1 form;
        // Connected, and a few page-0 reads shown on the panel.
        ASSERT_TRUE(pumpUntil([&] {
            return ConnectionState == csConnected && pageZeroReplies(framesIn(trace)) >= 3;
        }));
        ASSERT_FALSE(firstPageZeroWrite(framesIn(trace)).has_value());

        // The unit input level (a horizontal bar: the byte is the position).
        constexpr int t = 5;
        QSlider* bar = form.LevelBars[t];
        const int position = (bar->value() + 7) % 21;
        bar->setValue(position);

        std::optional<WriteSeen> seen;
        ASSERT_TRUE(pumpUntil([&] {
            seen = firstPageZeroWrite(framesIn(trace));
            return seen.has_value();
        }));
        ASSERT_EQ(seen->written.size(), 64u);
        ASSERT_EQ(seen->lastRead.size(), 64u);
        for (std::size_t i = 0; i < 64; ++i) {
            if (i == t) {
                EXPECT_EQ(seen->written[i], position);
            } else {
                EXPECT_EQ(seen->written[i], seen->lastRead[i]) << "byte " << i;
            }
        }

        // The master keeps it: a later read of page 0 reports the new level.
        ASSERT_TRUE(pumpUntil([&] {
            const auto frames = framesIn(trace);
            for (std::size_t i = seen->at; i < frames.size(); ++i)
                if (!frames[i].request && frames[i].command == kRead && frames[i].index == 0 &&
                    frames[i].payload.size() == 64 && frames[i].payload[t] == position)
                    return true;
            return false;
        }));
        EXPECT_EQ(bar->value(), position);
        // Nothing else was written: the level went out once.
        int writes = 0;
        for (const TraceFrame& f : framesIn(trace))
            writes += f.request && f.command == kWrite;
        EXPECT_EQ(writes, 1);
    }
    qunsetenv("KV4720_DEVICE");
    QDir::setCurrent(previousDir);
}

}  // namespace
