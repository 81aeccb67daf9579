// Every window of the manager and a box or dialog of each kind under openbox, opened as the user
// opens them, twice in one process: its client area or outer size, where its frame lands (the
// second showing where the first one did), whether its title shows whole, and whether the user
// can resize it.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <functional>

#include "mainwindow/status_bar.h"
#include "manager_fixture.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"
#include "window_checks.h"

namespace {

using kv::test::FramedWindow;

enum class Placement { Centred, OverMainWindow, AtTenTen, Free };

using Action = std::function<void(ManagerWindowsTest&, TForm1&)>;

struct WindowRow {
    const char* name;
    // The user's action that shows the window; it may stay in the window's modal loop.
    Action open;
    // What shows the window the second time, when that is not `open` again.
    Action again;
    QString title;
    std::function<QSize(const TForm1&)> client;  // nothing: any
    QSize outer;                                 // empty: any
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

void nothing(QWidget*) {}

// The link's part when a message player comes and goes: the player layout, framed at its size,
// then the master layout again.
void playerLayoutAndBack(ManagerWindowsTest&, TForm1& form) {
    form.setPlayerLayout();
    const auto framed = kv::test::waitUntilFramedAs(
        &form, [](const FramedWindow& f) { return f.client.width() == 500; });
    EXPECT_TRUE(framed && framed->client.width() == 500) << "the player layout was not framed";
    form.setMasterLayout();
}

// The main window's client area holds the panel grid where the panels' positions put it, right
// below the menu bar, and the status bar along its bottom; the rest of it stays empty.
void expectGridInPlace(const TForm1& form, const FramedWindow& framed) {
    EXPECT_EQ(form.Panel1->pos(), QPoint(0, form.menuBar()->height()));
    EXPECT_GE(form.Panel1->width(), 840);
    EXPECT_GE(form.Panel1->height(), 570);
    EXPECT_EQ(form.StatusBar1->geometry(), QRect(0, framed.client.height() - TStatusBar::kHeight,
                                                 framed.client.width(), TStatusBar::kHeight));
    for (const QWidget* panel : {form.PanelMusic, form.PanelAddr})
        EXPECT_TRUE(form.Panel1->rect().contains(panel->geometry()))
            << panel->objectName().toStdString();
    EXPECT_EQ(form.PanelAddr->geometry(), QRect(535, 430, 305, 140));
}

void expectAsDesigned(const WindowRow& row, QWidget* window, const FramedWindow& framed) {
    kv::test::expectShownTitle(window, row.title);
    kv::test::expectWholeTitle(framed, row.title);
    if (row.client) {
        EXPECT_EQ(framed.client.size(), row.client(*Form1));
    }
    if (!row.outer.isEmpty()) {
        EXPECT_EQ(framed.outer().size(), row.outer);
    }
    switch (row.placement) {
        case Placement::Centred:
            kv::test::expectCentred(framed);
            break;
        case Placement::OverMainWindow: {
            const std::optional<FramedWindow> owner = kv::test::waitUntilFramed(Form1);
            ASSERT_TRUE(owner);
            const QPoint centre = framed.outer().center();
            const QPoint ownerCentre = owner->outer().center();
            EXPECT_LE(std::abs(centre.x() - ownerCentre.x()), 1)
                << "frame left " << framed.outer().x();
            EXPECT_LE(std::abs(centre.y() - ownerCentre.y()), 1)
                << "frame top " << framed.outer().y();
            break;
        }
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

TEST_P(ManagerWindowTable, ClientSizeFramePositionAndWholeTitleAtTheFirstAndSecondShowing) {
    const WindowRow& row = GetParam();
    TForm1& form = startShown();
    std::optional<QRect> first;
    for (const int showing : {1, 2}) {
        SCOPED_TRACE(showing == 1 ? "first showing" : "second showing");
        const Action& open = showing == 2 && row.again ? row.again : row.open;
        const bool shown = kv::test::whileShown(
            [&] { open(*this, form); }, [&] { return kv::test::shownWindow(row.title); },
            [&](QWidget* window, const FramedWindow& framed) {
                SCOPED_TRACE(row.name);
                expectAsDesigned(row, window, framed);
                if (window == &form)
                    expectGridInPlace(form, framed);
                if (first)
                    EXPECT_EQ(framed.outer(), *first) << "not where the first showing was";
                else
                    first = framed.outer();
                if (showing == 2 && window == &form)
                    screenshot(window, framed, QStringLiteral("wm_main_window"));
                row.close(window);
            });
        EXPECT_TRUE(shown) << row.name << " did not show";
        if (!row.again) {
            EXPECT_TRUE(kv::test::pumpUntil([&] { return !kv::test::shownWindow(row.title); }))
                << row.name << " did not close";
        }
    }
}

const WindowRow kWindows[] = {
    {"MainWindow",
     [](ManagerWindowsTest&, TForm1&) {},
     playerLayoutAndBack,
     "R4720 Manager",
     {},
     QSize(850, 655),
     Placement::Centred,
     true,
     nothing},
    {"ReportWindow",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Report1}, form.Status1); },
     {},
     "Status report",
     size(541, 241),
     {},
     Placement::AtTenTen,
     false,
     closeByFrame},
    {"AboutBox",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Help1}, form.Info1); },
     {},
     "About",
     size(298, 220),
     {},
     Placement::Centred,
     true,
     [](QWidget* box) { kv::test::clickButton(box, "OK"); }},
    {"Editor",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Config1}, form.Edit2); },
     {},
     "Edit configuration",
     size(844, 418),
     {},
     Placement::OverMainWindow,
     true,
     closeByFrame},
    {"MessageFolderCompiler",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Message1}, form.Open2); },
     {},
     "R4720 message folder compiler",
     {},
     {},
     Placement::Centred,
     false,
     closeByFrame},
    {"ReportRefusal",
     [](ManagerWindowsTest& t, TForm1& form) {
         ConfigModified = 1;
         t.chooseFromMenu({form.Report1, form.Unitsconfiguration1}, form.Connectedunits1);
     },
     {},
     "Configuration Report",
     {},
     {},
     Placement::OverMainWindow,
     true,
     [](QWidget* box) { kv::test::clickButton(box, "OK"); }},
    {"NameInputBox",
     [](ManagerWindowsTest&, TForm1& form) {
         QTest::mouseDClick(form.UnitNameLabels[0], Qt::LeftButton);
     },
     {},
     "Edit box",
     {},
     {},
     Placement::OverMainWindow,
     true,
     [](QWidget* box) { kv::test::clickButton(box, "Cancel"); }},
    {"SaveConfigurationDialog",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Config1}, form.Save1); },
     {},
     "Save current configuration to file",
     {},
     {},
     Placement::OverMainWindow,
     false,
     closeByFrame},
    {"OpenConfigurationDialog",
     [](ManagerWindowsTest& t, TForm1& form) { t.chooseFromMenu({form.Config1}, form.Open1); },
     {},
     "Load configuration from file",
     {},
     {},
     Placement::OverMainWindow,
     false,
     closeByFrame},
};

INSTANTIATE_TEST_SUITE_P(Windows, ManagerWindowTable, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
