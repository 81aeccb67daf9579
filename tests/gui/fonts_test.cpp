// The class library's faces: registered from the fonts-wine folder, and a fixed style that is
// fixed pitch whatever is installed; on paper, faces that print in place of those that do not,
// found without changing how the screen draws a face.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "platform/gui/fonts.h"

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

bool hasWineFaces() {
    return QFile::exists(kv::classLibraryFontFolder() + "/courier.ttf");
}

QFont inFamily(const char* family, int points) {
    QFont font;
    font.setFamilies({QString::fromLatin1(family)});
    font.setPointSize(points);
    return font;
}

// fonts-wine's Courier and MS Sans Serif hold bitmaps only: on paper a face of their kind stands
// in, with their size and attributes; a face with outlines prints as it is.
TEST(PrintFaces, AFaceWithoutOutlinesGoesToPaperAsAPrintableOneOfItsKind) {
    if (!hasWineFaces())
        GTEST_SKIP() << "fonts-wine is not installed";
    QFont underlinedCourier = kv::courierFont(8);
    underlinedCourier.setUnderline(true);
    const struct {
        const char* name;
        QFont font;
        bool prints;
    } cases[] = {
        {"Courier 8 underlined", underlinedCourier, false},
        {"Courier 12", kv::courierFont(12), false},
        {"MS Sans Serif 8", inFamily("MS Sans Serif", 8), false},
        {"Tahoma 12", kv::tahomaFont(12), true},
        {"DejaVu Sans Mono 8", inFamily("DejaVu Sans Mono", 8), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::printableFace(c.font), c.prints);
        const QFont paper = kv::printableFont(c.font);
        EXPECT_TRUE(kv::printableFace(paper)) << QFontInfo(paper).family().toStdString();
        EXPECT_EQ(QFontInfo(paper).fixedPitch(), QFontInfo(c.font).fixedPitch());
        if (c.prints) {
            EXPECT_EQ(QFontInfo(paper).family(), QFontInfo(c.font).family());
        }
        EXPECT_EQ(paper.pointSize(), c.font.pointSize());
        EXPECT_EQ(paper.underline(), c.font.underline());
        EXPECT_FALSE(paper.bold());
        EXPECT_FALSE(paper.italic());
    }
}

// How many pixels of each character of `text` show when it is drawn alone in `font`.
std::vector<int> inkOfEach(const QFont& font, const QString& text) {
    std::vector<int> ink;
    for (const QChar c : text) {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(10, 30), QString(c));
        }
        int shown = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                shown += picture.pixel(x, y) != qRgb(255, 255, 255);
        ink.push_back(shown);
    }
    return ink;
}

// Asking whether a face prints, and for the face that stands in for it on paper, leaves the face
// as the screen draws it: characters drawn after the question, and never before it, all show.
TEST(PrintFaces, AskingAboutAFaceLeavesItAsTheScreenDrawsIt) {
    if (!hasWineFaces())
        GTEST_SKIP() << "fonts-wine is not installed";
    const QString neverDrawn = QStringLiteral("#%&@Kqz");
    for (int points : {8, 12}) {
        SCOPED_TRACE(points);
        const QFont screen = kv::courierFont(points);
        ASSERT_EQ(QFontInfo(screen).family(), "Courier");
        EXPECT_FALSE(kv::printableFace(screen));
        EXPECT_NE(QFontInfo(kv::printableFont(screen)).family(), "Courier");
        const std::vector<int> ink = inkOfEach(screen, neverDrawn);
        for (int i = 0; i < neverDrawn.size(); ++i)
            EXPECT_GT(ink[i], 0) << "'" << neverDrawn[i].toLatin1() << "' is blank";
    }
}

// A machine without the preferred faces still prints: another installed face of the kind stands
// in, scalable and, for a fixed style, fixed pitch.
TEST(PrintFaces, WithoutThePreferredFacesAnotherPrintableFaceOfTheKindStandsIn) {
    const struct {
        const char* name;
        QStringList preferred;
        bool fixedPitch;
    } cases[] = {
        {"fixed, none named", {}, true},
        {"fixed, a face not installed", {"No Such Mono Face"}, true},
        {"fixed, only the bitmap Courier", {"Courier"}, true},
        {"fixed, a proportional face", {"Tahoma", "DejaVu Sans"}, true},
        {"proportional, a face not installed", {"No Such Sans Face"}, false},
        {"proportional, only a bitmap face", {"MS Sans Serif"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString family = kv::printableFamily(c.fixedPitch, c.preferred);
        ASSERT_FALSE(family.isEmpty());
        EXPECT_FALSE(c.preferred.contains(family)) << family.toStdString();
        QFont font;
        font.setFamilies({family});
        font.setPointSize(8);
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(QFontInfo(font).family()));
        EXPECT_TRUE(kv::printableFace(font)) << family.toStdString();
        if (c.fixedPitch) {
            EXPECT_TRUE(QFontInfo(font).fixedPitch()) << family.toStdString();
        }
    }
    // The first preferred face that prints is taken.
    EXPECT_EQ(kv::printableFamily(true, {"No Such Mono Face", "Courier", "DejaVu Sans Mono"}),
              "DejaVu Sans Mono");
}

}  // namespace
