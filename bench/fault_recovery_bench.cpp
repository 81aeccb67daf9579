// The fault matrix's recovery times: each row whose fault fails the link's step is run alone
// (the fault matrix's program with KV4720_FAULT_ROW), and the time from the faulted request to
// the first request after the new identification (from the identification when the unit was
// pulled out) is reported as a ratio over the link's waits in that time. Also the part that the
// recovery's own main-thread calls took: there a player row switches back to the master layout.
// Reports figures only; a row that fails or is disturbed is skipped with its reason.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fault_matrix.h"
#include "sim_process.h"

extern char** environ;

namespace {

void Recovery(benchmark::State& state, const std::string& row) {
    kv::e2e::TempFolder folder("kv4720-recovery-bench");
    for (auto _ : state) {
        kv::e2e::SpawnOptions spawn;
        spawn.args = {FAULT_MATRIX_PROGRAM};
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);
        environment.push_back("KV4720_FAULT_ROW=" + row);
        spawn.environment = environment;
        spawn.outputFile = folder.file("row.log");
        kv::e2e::ChildProcess child;
        if (!child.start(spawn)) {
            state.SkipWithError("the row did not start");
            return;
        }
        const std::optional<int> status = child.waitExit(kv::e2e::Millis(120000));
        std::ifstream in(spawn.outputFile);
        const std::string output{std::istreambuf_iterator<char>(in), {}};
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
            const std::string why =
                "the row failed or was disturbed; run it alone with KV4720_FAULT_ROW=" + row;
            state.SkipWithError(why.c_str());
            return;
        }
        const std::size_t at = output.find("recovered in ");
        double took = 0;
        double waits = 0;
        double calls = 0;
        if (at == std::string::npos ||
            std::sscanf(output.c_str() + at,
                        "recovered in %lf ms against %lf ms of waits (the recovery's own "
                        "main-thread calls %lf ms)",
                        &took, &waits, &calls) != 3 ||
            waits <= 0) {
            state.SkipWithError("the row printed no recovery time");
            return;
        }
        state.SetIterationTime(took / 1000.0);
        state.counters["took_ms"] = took;
        state.counters["waits_ms"] = waits;
        state.counters["ratio"] = took / waits;
        state.counters["recovery_calls_ms"] = calls;
    }
}

const bool registered = [] {
    for (const faults::Place& place : faults::kPlaces)
        for (const faults::Fault& fault : faults::kFaults)
            if (fault.failsStep) {
                const std::string row = faults::rowName({&place, &fault});
                benchmark::RegisterBenchmark(row.c_str(), Recovery, row)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
