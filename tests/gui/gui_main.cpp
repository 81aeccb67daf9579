// Entry point of the GUI test programs: one QApplication for all cases, offscreen unless told
// otherwise (test discovery runs the program without the test environment).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/gui/fonts.h"
#include "platform/gui/plain_text.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The menus stay in their windows. Under X (the wm tests) Qt would ask the session bus for
    // a global menu bar; the tests have no bus to offer one, and the asking leaves Qt's D-Bus
    // thread running into the leak checker's stop of every thread at exit.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    // As the programs' application object does: the windows are drawn with the faces the program
    // registers, and every message box, tool tip and label of Qt's own dialogs shows plain text.
    kv::registerClassLibraryFonts();
    kv::installPlainTextFilter(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
