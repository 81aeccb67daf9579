// Entry point of the GUI test programs: one QApplication for all cases, offscreen unless told
// otherwise (test discovery runs the program without the test environment).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/fonts.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The windows are drawn with the faces the program itself registers.
    kv::registerClassLibraryFonts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
