// The class library's faces: registered from the fonts-wine folder, and a fixed style that is
// fixed pitch whatever is installed.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QTemporaryDir>

#include "platform/fonts.h"

namespace {

TEST(ClassLibraryFonts, TahomaAndCourierResolveToTheRegisteredFaces) {
    if (!QFile::exists(kv::classLibraryFontFolder() + "/tahoma.ttf"))
        GTEST_SKIP() << "fonts-wine is not installed";
    EXPECT_EQ(QFontInfo(kv::tahomaFont(8)).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(kv::courierFont(8)).family(), "Courier");
    // Registering again adds nothing.
    EXPECT_EQ(kv::registerClassLibraryFonts(), 0);
}

TEST(ClassLibraryFonts, CourierIsFixedPitchAndNeverBoldOrItalic) {
    for (int points : {8, 12}) {
        const QFont font = kv::courierFont(points);
        const QFontInfo info(font);
        EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
        EXPECT_FALSE(info.bold());
        EXPECT_FALSE(info.italic());
        EXPECT_EQ(font.pointSize(), points);
    }
}

TEST(ClassLibraryFonts, AFolderWithoutTheFacesAddsNothing) {
    QTemporaryDir empty;
    EXPECT_EQ(kv::registerClassLibraryFonts(empty.path()), 0);
}

}  // namespace
