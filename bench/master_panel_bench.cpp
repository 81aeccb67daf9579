// The master panel's cost: one refreshMasterPanel on an offscreen window, with a status that
// changes everywhere at every call and with one that stays the same; and the CPU share of the
// kv4720 program connected to r4720-sim for 30 s (utime + stime from /proc). Reports figures only.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/dati.h"
#include "mainwindow/form1.h"
#include "offscreen_window.h"

// The parent's environment, which spawn copies into each child apart from the two variables it
// sets itself.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// Every group of the panel gets something new: levels, zones, outputs, inputs, units, source,
// message, music, address, groups, toggles, VOX meters and the clock's second.
void changeStatus(int i) {
    auto& b = MasterStatus.bytes;
    // Each call number i gives new values in every group. Levels cycle through 0..20 with an
    // offset per level, so i=3 and t=19 give 1, and i=4 gives 2.
    for (int t = 0; t < kLevelCount; ++t)
        b[MasterOffset::levels + std::size_t(t)] = std::uint8_t((i + t) % 21);
    // The low bits run through 0..5 and the top bit flips with the parity of i.
    b[MasterOffset::masterFlags] = std::uint8_t((i % 6) | ((i & 1) << 7));
    for (int s = 0; s < kSlaveCount; ++s) {
        // The first byte of each slave always has bit 7 set, with six low bits taken from i+s. The
        // second byte cycles through 0..5.
        b[MasterOffset::slaveStates + 2 * std::size_t(s)] = std::uint8_t(0x80 | ((i + s) & 0x3F));
        b[MasterOffset::slaveStates + 2 * std::size_t(s) + 1] = std::uint8_t((i + s) % 6);
    }
    // 0x20 is always set, the bits in mask 0xC7 follow i+u, and the top bit is forced on for the
    // first six units.
    for (int u = 0; u < kStatusUnitCount; ++u)
        b[MasterOffset::unitStates + std::size_t(u)] =
            std::uint8_t(0x20 | ((i + u) & 0xC7) | (u < 6 ? 0x80 : 0));
    // Steps of 7, 11 and 13 per call, truncated to a byte, so every one of these bytes differs
    // from the previous call.
    for (std::size_t k = 0; k < kStatusSetSize; ++k) {
        b[MasterOffset::zoneBusy + k] = std::uint8_t(i * 7 + int(k));
        b[MasterOffset::outActive + k] = std::uint8_t(i * 11 + int(k));
        b[MasterOffset::inActive + k] = std::uint8_t(i * 13 + int(k));
    }
    b[MasterOffset::activeSource] = std::uint8_t(0x20 | (1 + i % 5));
    b[MasterOffset::activeNumber] = std::uint8_t(i);
    b[MasterOffset::activeMessage] = std::uint8_t(1 + i % 127);
    b[MasterOffset::musicFlags] = std::uint8_t((i % 5) | ((i & 2) << 6));
    b[MasterOffset::vox1Level] = std::uint8_t(i % 21);
    b[MasterOffset::vox2Level] = std::uint8_t((i + 10) % 21);
    auto clock = MasterStatus.clock();
    // The second as two decimal digits in one byte, so i=47 gives 0x47. The other clock bytes stay
    // fixed except clock[3], which cycles with its top bit set.
    clock[0] = std::uint8_t(((i % 60) / 10) << 4 | (i % 10));
    clock[1] = 0x30;
    clock[2] = 0x12;
    clock[3] = std::uint8_t(0x80 | (1 + i % 7));
    clock[4] = 0x15;
    clock[5] = 0x06;
    clock[6] = 0x25;
}

void RefreshWithEverythingChanging(benchmark::State& state) {
    OffscreenWindow window;
    int i = 0;
    for (auto _ : state) {
        // Pre-increment makes the first timed call use status 1, the one
        // RefreshWithAnUnchangedStatus primes with.
        changeStatus(++i);
        window.form->refreshMasterPanel();
    }
    // The repaints the refresh asked for, outside the timing.
    QApplication::processEvents();
}
BENCHMARK(RefreshWithEverythingChanging)->Unit(benchmark::kMicrosecond);

void RefreshWithAnUnchangedStatus(benchmark::State& state) {
    OffscreenWindow window;
    // One untimed refresh first, so each timed refresh finds the same status it already showed.
    changeStatus(1);
    window.form->refreshMasterPanel();
    for (auto _ : state)
        window.form->refreshMasterPanel();
}
BENCHMARK(RefreshWithAnUnchangedStatus)->Unit(benchmark::kMicrosecond);

// ---- the connected manager's CPU share ----

pid_t spawn(std::vector<std::string> args, const std::string& dir,
            const std::vector<std::string>& extraEnv, const std::string& errFile) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // rfind(prefix, 0) == 0 is a prefix test. Dropping these two lets extraEnv's values be the
        // only ones the child sees.
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("KV4720_DEVICE=", 0) != 0)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    // The pointers point into the strings of args and env, so both must outlive posix_spawn. args
    // is taken by value because data() must return char*.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child starts in dir, with stdout discarded and stderr truncated into errFile. For the
    // simulator, that file is the trace that statusReads parses.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // A failed spawn yields -1, which stop ignores.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid) {
    if (pid > 0) {
        // The blocking waitpid reaps the child after SIGTERM.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// utime + stime of the process, in clock ticks; -1 when unreadable.
long long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');  // the name may hold blanks
    if (close == std::string::npos)
        return -1;
    // Skipping ") " puts the stream at field 3. utime and stime are fields 14 and 15 of
    // /proc/<pid>/stat.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // The loop returns as soon as field 15 is read. A line cut short falls through to -1.
    for (int n = 3; fields >> field; ++n) {
        if (n == 14)
            utime = std::stoll(field);
        if (n == 15) {
            stime = std::stoll(field);
            return utime + stime;
        }
    }
    return -1;
}

// Reads of the status seen in the simulator's trace.
int statusReads(const std::string& trace) {
    std::ifstream in(trace);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        n += line.rfind("<- C0 01", 0) == 0;
    return n;
}

void ConnectedManagerCpuShare(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir folder;
        const std::string dir = folder.path().toStdString();
        const std::string link = dir + "/tty";
        const std::string trace = dir + "/sim.log";
        QDir(folder.path()).mkdir("work");
        const pid_t sim = spawn({R4720_SIM_PROGRAM, "--link", link, "--verbose"}, dir, {}, trace);
        // Waits at most 100 x 50 ms = 5 s for the simulator to create the link.
        for (int i = 0; i < 100 && access(link.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(50ms);
        const pid_t manager =
            spawn({KV4720_PROGRAM}, dir + "/work",
                  {"QT_QPA_PLATFORM=offscreen", "KV4720_DEVICE=" + link}, dir + "/kv4720.log");
        // Connected and reading for a while before the measurement.
        for (int i = 0; i < 200 && statusReads(trace) < 20; ++i)
            std::this_thread::sleep_for(50ms);
        // This count is also the connection test below. Fewer than 20 reads after the 10 s wait
        // means no connection.
        const int readsBefore = statusReads(trace);
        const long long before = cpuTicks(manager);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(30s);
        const long long after = cpuTicks(manager);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int reads = statusReads(trace) - readsBefore;
        // Both children are stopped before the checks, so a skipped run leaves neither running.
        stop(manager);
        stop(sim);
        if (before < 0 || after < 0 || readsBefore < 20) {
            state.SkipWithError("the manager did not connect to r4720-sim");
            return;
        }
        // Ticks are converted to seconds. For example, 300 ticks at 100 per second over 30 s give
        // 3 s, which is 10 % of one core.
        const double cpuSeconds = double(after - before) / double(sysconf(_SC_CLK_TCK));
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpuSeconds / seconds;
        state.counters["status_reads_per_s"] = reads / seconds;
    }
}
// One iteration, since each one sleeps 30 s on top of the start-up waits.
BENCHMARK(ConnectedManagerCpuShare)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
