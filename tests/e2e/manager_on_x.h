// kv4720 on an X server of the test's own (Xvfb, typed into with xdotool as a user types) against
// r4720-sim, whose request trace shows what the manager asked of the master.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "sim_process.h"
#include "sim_trace.h"
#include "x_display.h"

extern char** environ;

namespace kv::e2e {

class ManagerOnX : public testing::Test {
  protected:
    using Path = std::filesystem::path;

    void SetUp() override {
        if (std::string(XVFB_PROGRAM).empty() || std::string(XDOTOOL_PROGRAM).empty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_TRUE(folder_.ok());
        x_ = std::make_unique<XDisplay>(XVFB_PROGRAM, XDOTOOL_PROGRAM);
        ASSERT_TRUE(x_->started()) << "no X server";
    }

    void TearDown() override {
        stopRun();
        x_.reset();
    }

    // A run in a folder of its own under the test's: a fresh emulated master, its trace and its
    // control FIFO.
    void startSim(const std::string& run = "run") {
        stopRun();
        dir_ = Path(folder_.path()) / run;
        std::filesystem::create_directories(dir_ / "work");
        sim_ = std::make_unique<SimProcess>(R4720_SIM_PROGRAM,
                                            SimOptions((dir_ / "device").string())
                                                .trace(trace())
                                                .control((dir_ / "control").string()));
        ASSERT_TRUE(sim_->ready());
    }

    // kv4720 in the run's folder, on this X server, against the run's master; `extra`: more
    // variables of its environment ("NAME=value").
    void startManager(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
                entry.rfind("KV4720_DEVICE=", 0) != 0 &&
                entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + x_->display());
        // No session bus, as for the window tests: on an X server without one, Qt's D-Bus
        // thread has libdbus start one for the display (autolaunch), which leaves a buffer behind
        // where one cannot start and another bus daemon where one can.
        env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
        env.push_back("KV4720_DEVICE=" + device().string());
        env.insert(env.end(), extra.begin(), extra.end());
        manager_ = std::make_unique<ChildProcess>();
        ASSERT_TRUE(manager_->start({.args = {KV4720_PROGRAM},
                                     .directory = dir_ / "work",
                                     .environment = env,
                                     .stderrFile = dir_ / "kv4720.log"}));
    }

    // The manager and the master of the run go; on a failure what the program said (a
    // sanitizer's report among it) is printed for the reader.
    void stopRun() {
        manager_.reset();
        sim_.reset();
        if (HasFailure() && !dir_.empty()) {
            std::ifstream log(dir_ / "kv4720.log");
            std::cout << "kv4720's output:\n" << log.rdbuf() << std::endl;
            printTraceEnd();
        }
    }

    // The last frames of the master's trace: command, index and the time the unit took each.
    void printTraceEnd(std::size_t count = 16) const {
        const std::vector<TraceFrame> all = frames();
        std::cout << "the master's trace ended with:\n";
        for (std::size_t i = all.size() > count ? all.size() - count : 0; i < all.size(); ++i)
            std::cout << "  @ " << std::fixed << std::setprecision(1) << all[i].atMs
                      << (all[i].request ? " <- " : " -> ") << all[i].command << ':' << all[i].index
                      << '\n';
        std::cout << std::flush;
    }

    std::string trace() const { return (dir_ / "sim.log").string(); }
    Path device() const { return dir_ / "device"; }
    std::vector<TraceFrame> frames() const { return framesIn(trace()); }

    // Status reads after the identification: the link runs while the window is open.
    bool polling(std::size_t reads) const {
        std::size_t seen = 0;
        bool identified = false;
        for (const TraceFrame& frame : frames()) {
            if (!frame.request)
                continue;
            identified = identified || frame.command == 5;
            seen += identified && frame.command == 1 ? 1 : 0;
        }
        return seen >= reads;
    }

    TempFolder folder_{"kv4720-x"};
    Path dir_;
    std::unique_ptr<XDisplay> x_;
    std::unique_ptr<SimProcess> sim_;
    std::unique_ptr<ChildProcess> manager_;
};

}  // namespace kv::e2e
