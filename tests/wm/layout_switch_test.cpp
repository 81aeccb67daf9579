// The main window under openbox when a message player goes and the master layout grows the
// player layout's small window again: a frame that would reach past the desktop's available area
// is moved in by as little as needed; one that fits stays where the user put it.
#include <gtest/gtest.h>

#include <QScreen>
#include <optional>

#include "manager_fixture.h"
#include "window_checks.h"

namespace {

using kv::test::FramedWindow;
using kv::test::waitUntilFramedAs;

struct MoveCase {
    const char* name;
    QPoint playerAt;  // where the user puts the player layout's frame
    int taskBar;      // the height of a task bar along the bottom of the desktop; 0: none
    QPoint masterAt;  // where the master layout's frame lies then
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

// On the 1280 x 1024 desktop of the tests (with_openbox.sh), the master layout's frame is
// 850 x 655.
const MoveCase kMoves[] = {
    {"PastTheRightAndTheBottom", {700, 600}, 0, {430, 369}},
    {"PastTheRightOnly", {700, 100}, 0, {430, 100}},
    {"Fitting", {300, 200}, 0, {300, 200}},
    {"FittingToThePixel", {430, 369}, 0, {430, 369}},
    {"PastATaskBar", {100, 560}, 40, {100, 329}},
};

class MasterLayoutAfterThePlayer : public ManagerWindowsTest,
                                   public testing::WithParamInterface<MoveCase> {};

TEST_P(MasterLayoutAfterThePlayer, LiesOnTheDesktopMovedByTheLeastAmount) {
    const MoveCase& c = GetParam();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 1280, 1024));
    std::optional<kv::test::TaskBar> taskBar;
    if (c.taskBar > 0)
        taskBar.emplace(c.taskBar);
    TForm1& form = startShown();

    // The link finds a message player; the user moves its small window.
    form.setPlayerLayout();
    ASSERT_TRUE(waitUntilFramedAs(&form, [](const FramedWindow& f) {
        return f.client.width() == 500;
    })) << "the player layout was not framed";
    kv::test::moveAsTheUserDoes(&form, c.playerAt);
    const auto player = waitUntilFramedAs(
        &form, [&](const FramedWindow& f) { return f.outer().topLeft() == c.playerAt; });
    ASSERT_TRUE(player && player->outer().topLeft() == c.playerAt) << "the window was not moved";

    // The player is unplugged: the link's recovery goes back to the master layout.
    form.setMasterLayout();
    const QRect wanted(c.masterAt, QSize(850, 655));
    const auto master =
        waitUntilFramedAs(&form, [&](const FramedWindow& f) { return f.outer() == wanted; });
    ASSERT_TRUE(master) << "the master layout was not framed";
    EXPECT_EQ(master->outer(), wanted);
    EXPECT_TRUE(screen->availableGeometry().contains(master->outer()))
        << "the frame reaches past the desktop";
    if (!HasFailure() && c.playerAt == QPoint(700, 600))
        screenshot(&form, *master, QStringLiteral("wm_master_layout_moved_onto_the_desktop"));
}

INSTANTIATE_TEST_SUITE_P(Moves, MasterLayoutAfterThePlayer, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
