// The main of the benchmarks that need widgets: an offscreen application unless a platform is
// chosen, with the fonts the program registers at start-up, so text is laid out as in the program.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/gui/fonts.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kv::registerClassLibraryFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
