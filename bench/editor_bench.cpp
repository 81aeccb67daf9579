// The editor's reaction to the user: another key chosen in CBKey, another page picked on the tab
// bar. Each is timed from the user's event (a key press on the list, a click on a tab) to the last
// cell updated; the "Painted" variants also take the repaint that follows into the timing. Two
// records that differ in every zone make every one of the 216 cells change colour each time.
// Reports figures only.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "data/dati.h"
#include "editor/config.h"

namespace {

struct ShownEditor {
    std::unique_ptr<TForm2> form;
    ShownEditor() {
        ConfigImage.bytes.fill(0);
        for (int m = 0; m < kMasterCount; ++m) {
            maskSetAll(recordMask(ConfigImage.keyRecord(0, 1), m));
            maskSetAll(recordMask(ConfigImage.voxRecord(0), m));
        }
        ConfigImage.keyRecord(0, 1)[KeyField::outEvent] = 64;
        QPixmap glyph(17, 17);
        glyph.fill(Qt::yellow);
        form = std::make_unique<TForm2>(glyph);
        form->show();
        QApplication::processEvents();
    }
    ~ShownEditor() {
        form->EditorModified = 0;
        form->close();
    }
};

// Key 1 and key 2 of unit 1 in turn, from the keyboard on the closed list.
void ChangeKey(benchmark::State& state, bool painted) {
    ShownEditor editor;
    QComboBox* keys = editor.form->CBKey;
    bool down = true;
    for (auto _ : state) {
        QTest::keyClick(keys, down ? Qt::Key_Down : Qt::Key_Up);
        if (painted) {
            editor.form->repaint();
        }
        down = !down;
    }
    if (editor.form->CurKey > 1) {
        state.SkipWithError("the key list did not follow the keys");
    }
}
BENCHMARK_CAPTURE(ChangeKey, Handler, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChangeKey, Painted, true)->Unit(benchmark::kMicrosecond);

// A click on the tab of page `other`, then on "Units" again: each click is one page change.
void ChangePage(benchmark::State& state, int other, bool painted) {
    ShownEditor editor;
    QTabBar* tabs = editor.form->Page->tabBar();
    int next = other;
    for (auto _ : state) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(next).center());
        if (painted) {
            editor.form->repaint();
        }
        next = next == 0 ? other : 0;
    }
    state.counters["changes"] = benchmark::Counter(double(state.iterations()));
}
BENCHMARK_CAPTURE(ChangePage, UnitsAndVox, TForm2::pgVox, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChangePage, UnitsAndVoxPainted, TForm2::pgVox, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChangePage, UnitsAndInOut, TForm2::pgInOut, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChangePage, UnitsAndInOutPainted, TForm2::pgInOut, true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
