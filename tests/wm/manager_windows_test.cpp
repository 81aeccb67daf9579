// Every window of the manager and a box of each kind under openbox, opened as the user opens
// them: its client area, where its frame lands, whether its title shows whole, and whether the
// user can resize it.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <functional>

#include "manager_fixture.h"
#include "platform/static_text.h"
#include "window_checks.h"

namespace {

using kv::test::FramedWindow;

enum class Placement { Centred, AtTenTen, Free };

struct WindowRow {
    const char* name;
    // The user's action that shows the window; it may stay in the window's modal loop.
    std::function<void(ManagerWindowsTest&, TForm1&)> open;
    QString title;
    std::function<QSize(const TForm1&)> client;  // nothing: any
    Placement placement;
    bool fixedSize;  // neither resizable nor maximisable
    // How the user closes it (after the checks, from within a modal loop).
    std::function<void(QWidget*)> close;
};

std::function<QSize(const TForm1&)> size(int width, int height) {
    return [=](const TForm1&) { return QSize(width, height); };
}

void PrintTo(const WindowRow& row, std::ostream* out) {
    *out << row.name;
}

void closeByFrame(QWidget* window) {
    kv::test::closeAsTheUserDoes(window);
}

void expectAsDesigned(const WindowRow& row, QWidget* window, const FramedWindow& framed) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(kv::test::shownTitle(window), row.title);
    kv::test::expectWholeTitle(framed, row.title);
    if (row.client) {
        EXPECT_EQ(framed.client.size(), row.client(*Form1));
    }
    switch (row.placement) {
        case Placement::Centred:
            kv::test::expectCentred(framed);
            break;
        case Placement::AtTenTen:
            EXPECT_EQ(framed.outer().topLeft(), QPoint(10, 10));
            break;
        case Placement::Free:
            break;
    }
    if (row.fixedSize)
        kv::test::expectFixedSize(window);
}

class ManagerWindowTable : public ManagerWindowsTest,
                           public testing::WithParamInterface<WindowRow> {};

TEST_P(ManagerWindowTable, ClientSizeFramePositionAndWholeTitle) {
    const WindowRow& row = GetParam();
    TForm1& form = startShown();
    const bool shown = kv::test::whileShown([&] { row.open(*this, form); },
                                            [&] { return kv::test::shownWindow(row.title); },
                                            [&](QWidget* window, const FramedWindow& framed) {
                                                expectAsDesigned(row, window, framed);
                                                row.close(window);
                                            });
    EXPECT_TRUE(shown) << row.name << " did not show";
}

const WindowRow kWindows[] = {
    {"MainWindow", [](ManagerWindowsTest&, TForm1&) {}, "R4720 Manager",
     [](const TForm1& form) {
         // The menu bar, the panel grid and the status bar.
         return QSize(840, form.menuBar()->height() + 570 + 30);
     },
     Placement::Centred, true, [](QWidget*) {}},
    {"ReportWindow",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Report1}, form.Status1); },
     "Status report", size(541, 241), Placement::AtTenTen, false, closeByFrame},
    {"AboutBox",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Help1}, form.Info1); },
     "About", size(298, 220), Placement::Centred, true,
     [](QWidget* box) { kv::test::clickButton(box, "OK"); }},
    {"Editor",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Config1}, form.Edit2); },
     "Edit configuration", size(844, 418), Placement::Free, true, closeByFrame},
    {"MessageFolderCompiler",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Message1}, form.Open2); },
     "R4720 message folder compiler",
     {},
     Placement::Free,
     false,
     closeByFrame},
    {"ReportRefusal",
     [](ManagerWindowsTest& t, TForm1& form) {
         ConfigModified = 1;
         t.chooseFromMenu({form.Report1, form.Unitsconfiguration1}, form.Connectedunits1);
     },
     "Configuration Report",
     {},
     Placement::Free,
     true,
     [](QWidget* box) { kv::test::clickButton(box, "OK"); }},
    {"NameInputBox",
     [](ManagerWindowsTest&, TForm1& form) {
         QTest::mouseDClick(form.UnitNameLabels[0], Qt::LeftButton);
     },
     "Edit box",
     {},
     Placement::Free,
     true,
     [](QWidget* box) { kv::test::clickButton(box, "Cancel"); }},
};

INSTANTIATE_TEST_SUITE_P(Windows, ManagerWindowTable, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
