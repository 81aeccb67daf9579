// The report window under openbox: its frame at (10, 10) from the first showing and at every
// later one, left where the user put it while it stays open, 800 pixels wide from the first
// configuration report on; and pictures of it after its first and second report.
#include <gtest/gtest.h>

#include "manager_fixture.h"
#include "window_checks.h"

namespace {

using kv::test::FramedWindow;
using kv::test::waitUntilFramed;

class ReportWindowUnderWm : public ManagerWindowsTest {
  protected:
    // The report window once the window manager has framed it as it now stands.
    FramedWindow framedReport() {
        std::optional<FramedWindow> framed = waitUntilFramed(report_.get());
        EXPECT_TRUE(framed) << "the report window was not framed";
        return framed.value_or(FramedWindow{});
    }

    bool configurationReport() {
        return chooseFromMenu({form_->Report1, form_->Unitsconfiguration1}, form_->Connectedunits1);
    }
    bool statusReport() { return chooseFromMenu({form_->Report1}, form_->Status1); }
};

TEST_F(ReportWindowUnderWm, FirstAndSecondReportFrameAtTenTenAndEightHundredWide) {
    MasterStatus.bytes[MasterOffset::unitStates + 0] = UnitState::present;
    startShown();
    const int designedHeight = report_->height();

    ASSERT_TRUE(configurationReport());
    const FramedWindow first = framedReport();
    EXPECT_EQ(first.outer().topLeft(), QPoint(10, 10));
    EXPECT_EQ(first.outer().width(), 800);
    EXPECT_EQ(first.client.height(), designedHeight);
    EXPECT_EQ(report_->windowTitle(), "Configuration report");
    screenshot(report_.get(), first, QStringLiteral("wm_report_window_first_report"));

    // The second report finds the window open: it stays where it is, 800 wide.
    ASSERT_TRUE(statusReport());
    ASSERT_TRUE(kv::test::pumpUntil([&] { return report_->windowTitle() == "Status report"; }));
    const FramedWindow second = framedReport();
    EXPECT_EQ(second.outer(), first.outer());
    screenshot(report_.get(), second, QStringLiteral("wm_report_window_second_report"));
}

TEST_F(ReportWindowUnderWm, OpenItStaysWhereTheUserPutItShownAgainItIsBackAtTenTen) {
    startShown();
    ASSERT_TRUE(statusReport());
    EXPECT_EQ(framedReport().outer().topLeft(), QPoint(10, 10));

    kv::test::moveAsTheUserDoes(report_.get(), QPoint(300, 200));
    const auto moved = kv::test::waitUntilFramedAs(report_.get(), [](const FramedWindow& f) {
        return f.outer().topLeft() == QPoint(300, 200);
    });
    ASSERT_TRUE(moved && moved->outer().topLeft() == QPoint(300, 200));
    ASSERT_TRUE(statusReport());
    EXPECT_EQ(framedReport().outer().topLeft(), QPoint(300, 200));

    kv::test::closeAsTheUserDoes(report_.get());
    ASSERT_TRUE(kv::test::pumpUntil([&] { return !report_->isVisible(); }));
    ASSERT_TRUE(configurationReport());
    const FramedWindow again = framedReport();
    EXPECT_EQ(again.outer().topLeft(), QPoint(10, 10));
    EXPECT_EQ(again.outer().width(), 800);
}

}  // namespace
