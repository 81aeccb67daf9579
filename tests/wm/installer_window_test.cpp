// The installer's wizard under openbox, started where no manager lies beside it: first the box
// with the system's error text, centred on the desktop, then the wizard: a tool window with a
// close button only, its frame centred on the desktop, its client area 400 x 300 and not
// resizable, each title whole; a request to minimise it leaves it on the screen.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "installer/inst.h"
#include "window_checks.h"

namespace {

using kv::test::FramedWindow;

TEST(InstallerWindow, ErrorBoxThenTheWizardCentredWithWholeTitles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<TForm1> wizard;
    const bool boxShown = kv::test::whileShown(
        [&] { wizard = std::make_unique<TForm1>(nullptr, folder.filePath("install")); },
        kv::test::modalBox,
        [](QWidget* box, const FramedWindow& framed) {
            kv::test::expectShownTitle(box, "Errore");
            kv::test::expectWholeTitle(framed, "Errore");
            kv::test::expectCentred(framed);
            kv::test::clickButton(box, "OK");
        });
    EXPECT_TRUE(boxShown);
    ASSERT_TRUE(wizard);

    wizard->show();
    const std::optional<FramedWindow> framed = kv::test::waitUntilFramed(wizard.get());
    ASSERT_TRUE(framed) << "the wizard was not framed";
    EXPECT_EQ(framed->client.size(), QSize(400, 300));
    kv::test::expectCentred(*framed);
    kv::test::expectShownTitle(wizard.get(), "KV4720 installer");
    kv::test::expectWholeTitle(*framed, "KV4720 installer");
    kv::test::expectFixedSize(wizard.get());
}

// A tool window that offers to be closed and moved, neither to be minimised nor maximised; the
// window manager offers no maximising or resizing. (openbox offers to minimise every window
// that is neither a menu nor a tool bar, whatever its hints.) Minimised all the same, by a key
// binding or a pager, it is back on the screen at once: on a desktop without a task bar nothing
// would bring it back.
TEST(InstallerWindow, ToolWindowWithACloseButtonOnly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<TForm1> wizard;
    kv::test::whileShown(
        [&] { wizard = std::make_unique<TForm1>(nullptr, folder.filePath("install")); },
        kv::test::modalBox,
        [](QWidget* box, const FramedWindow&) { kv::test::clickButton(box, "OK"); });
    ASSERT_TRUE(wizard);
    wizard->show();
    const std::optional<FramedWindow> framed = kv::test::waitUntilFramed(wizard.get());
    ASSERT_TRUE(framed) << "the wizard was not framed";
    kv::test::expectWindowType(wizard.get(), "_NET_WM_WINDOW_TYPE_UTILITY");
    constexpr std::uint32_t kClose = 0x20, kMaximise = 0x10, kMinimise = 0x08, kMove = 0x04;
    kv::test::expectMotifFunctions(wizard.get(), kClose | kMaximise | kMinimise | kMove,
                                   kClose | kMove);
    for (const char* action : {"CLOSE", "MOVE"})
        kv::test::expectAllowed(wizard.get(), action, true);
    for (const char* action : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
        kv::test::expectAllowed(wizard.get(), action, false);
    kv::test::screenshot(wizard.get(), *framed, QStringLiteral("wm_installer"));

    // The window manager serves its requests in order: once the move that follows the request
    // to minimise has been made, that request has been answered.
    kv::test::minimiseAsTheUserDoes(wizard.get());
    const QPoint moved = framed->outer().topLeft() + QPoint(40, 30);
    kv::test::moveAsTheUserDoes(wizard.get(), moved);
    const auto now = kv::test::waitUntilFramedAs(
        wizard.get(), [&](const FramedWindow& f) { return f.outer().topLeft() == moved; });
    ASSERT_TRUE(now && now->outer().topLeft() == moved) << "the wizard was not moved";
    EXPECT_TRUE(kv::test::pumpUntil(
        [&] { return kv::test::shownNormalNow(wizard.get()) && !wizard->isMinimized(); },
        kv::test::kWindowManagerLimit))
        << "left minimised";
}

}  // namespace
