// Link timing against r4720-sim over a pseudo-terminal, through the real tty backend
// (KV4720_DEVICE): the status read period against its floor of 100 ms + 2 ms, and the wall time
// of one upload and one download against 128 x 62 ms and 128 x 65 ms. Reports figures only.
// The main thread waits in an event loop, as the program's does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "data/dati.h"
#include "fake_host.h"
#include "link/thread_usb.h"
#include "link/usb_state.h"
#include "sim_process.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStatusReads = 120;
constexpr double kStatusFloorMs = 100.0 + 2.0;
constexpr double kUploadFloorMs = 128 * 62.0;
constexpr double kDownloadFloorMs = 128 * 65.0;

FakeHost* host = nullptr;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Serves the main thread as the program's message loop does: it waits for events, so the link's
// main-thread calls run as soon as they come; `pred` is looked at every millisecond.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::seconds limit = std::chrono::seconds(120)) {
    if (pred()) {
        return true;
    }
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (pred()) {
            loop.quit();
        }
    });
    check.start(std::chrono::milliseconds(1));
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    return pred();
}

void StatusReadPeriod(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Clock::time_point> at;
        host->onMasterRefresh = [&](int) { at.push_back(Clock::now()); };
        if (!pumpUntil([&] { return at.size() > kStatusReads; })) {
            state.SkipWithError("status reads stopped");
            return;
        }
        host->onMasterRefresh = [](int) {};
        std::vector<double> periods;
        for (std::size_t i = 1; i < at.size(); ++i) {
            periods.push_back(msBetween(at[i - 1], at[i]));
        }
        const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / periods.size();
        std::sort(periods.begin(), periods.end());
        const double p95 = periods[(periods.size() * 95 + 99) / 100 - 1];
        state.SetIterationTime(mean / 1000.0);
        state.counters["reads"] = static_cast<double>(periods.size());
        state.counters["mean_ms"] = mean;
        state.counters["p95_ms"] = p95;
        state.counters["floor_ms"] = kStatusFloorMs;
        state.counters["mean_ratio"] = mean / kStatusFloorMs;
        state.counters["p95_ratio"] = p95 / kStatusFloorMs;
    }
}

// One transfer, raised in a refresh with the window disabled as the menu command does, timed
// from the raise to the window enabled again at its end.
void Transfer(benchmark::State& state, std::atomic<int>& flag, double floorMs) {
    for (auto _ : state) {
        Clock::time_point raised{};
        Clock::time_point ended{};
        host->onMasterRefresh = [&](int) {
            if (raised == Clock::time_point{}) {
                host->enabled = false;
                flag = 1;
                raised = Clock::now();
            }
        };
        host->onCall = [&](const HostCall& c) {
            if (c.name == "enableForm" && raised != Clock::time_point{}) {
                ended = Clock::now();
            }
        };
        const bool done = pumpUntil([&] { return ended != Clock::time_point{}; });
        host->onMasterRefresh = [](int) {};
        host->onCall = [](const HostCall&) {};
        if (!done || flag != 0) {
            state.SkipWithError("transfer did not end");
            return;
        }
        const double ms = msBetween(raised, ended);
        state.SetIterationTime(ms / 1000.0);
        state.counters["wall_ms"] = ms;
        state.counters["floor_ms"] = floorMs;
        state.counters["ratio"] = ms / floorMs;
    }
}

void Upload(benchmark::State& state) {
    Transfer(state, reqConfigUpload, kUploadFloorMs);
}
void Download(benchmark::State& state) {
    Transfer(state, reqConfigDownload, kDownloadFloorMs);
}

BENCHMARK(StatusReadPeriod)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Upload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Download)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kv::e2e::TempFolder folder("kv4720-link");
    kv::e2e::SimProcess sim(R4720_SIM_PROGRAM, kv::e2e::SimOptions(folder.file("tty")));
    if (!folder.ok() || !sim.ready()) {
        std::fprintf(stderr, "link_bench: r4720-sim did not start\n");
        return 1;
    }
    setenv("KV4720_DEVICE", sim.link().c_str(), 1);
    FakeHost fakeHost;
    host = &fakeHost;
    ThreadUsb = new TThreadUsb(true, fakeHost);
    if (!pumpUntil([&] { return fakeHost.masterRefreshes >= 3; })) {
        std::fprintf(stderr, "link_bench: no master on %s\n", sim.link().c_str());
        shutdownLink();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shutdownLink();
    return 0;
}
