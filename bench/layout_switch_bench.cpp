// The main window's two layout switches on an offscreen window: master to player (the link's
// identification of a message player) and player to master (its recovery). Each is timed as the
// link's main-thread call (the switch itself) and with the repaint that follows it, which the
// main thread serves before the link's next main-thread call. Reports figures only.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "offscreen_window.h"

namespace {

// What a switch left to the event loop: resize, layout and the repaint of the window.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

using Switch = void (TForm1::*)();

// `to` timed, `back` untimed before each iteration; `repaint` includes what follows the call.
void timeSwitch(benchmark::State& state, Switch to, Switch back, bool repaint) {
    OffscreenWindow window;
    TForm1& form = *window.form;
    form.show();
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        (form.*back)();
        settle();
        state.ResumeTiming();
        (form.*to)();
        if (repaint)
            settle();
    }
}

void MasterToPlayer(benchmark::State& state) {
    timeSwitch(state, &TForm1::setPlayerLayout, &TForm1::setMasterLayout, false);
}
void MasterToPlayerWithRepaint(benchmark::State& state) {
    timeSwitch(state, &TForm1::setPlayerLayout, &TForm1::setMasterLayout, true);
}
void PlayerToMaster(benchmark::State& state) {
    timeSwitch(state, &TForm1::setMasterLayout, &TForm1::setPlayerLayout, false);
}
void PlayerToMasterWithRepaint(benchmark::State& state) {
    timeSwitch(state, &TForm1::setMasterLayout, &TForm1::setPlayerLayout, true);
}
BENCHMARK(MasterToPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(MasterToPlayerWithRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayerToMaster)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayerToMasterWithRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
