// The installer's wizard under openbox, started where no manager lies beside it: first the box
// with the system's error text, then the wizard, its frame centred on the desktop, its client
// area 400 x 300 and not resizable, each title whole.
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
            EXPECT_EQ(kv::test::shownTitle(box), "Errore");
            kv::test::expectWholeTitle(framed, "Errore");
            kv::test::clickButton(box, "OK");
        });
    EXPECT_TRUE(boxShown);
    ASSERT_TRUE(wizard);

    wizard->show();
    const std::optional<FramedWindow> framed = kv::test::waitUntilFramed(wizard.get());
    ASSERT_TRUE(framed) << "the wizard was not framed";
    EXPECT_EQ(framed->client.size(), QSize(400, 300));
    kv::test::expectCentred(*framed);
    EXPECT_EQ(kv::test::shownTitle(wizard.get()), "KV4720 installer");
    kv::test::expectWholeTitle(*framed, "KV4720 installer");
    kv::test::expectFixedSize(wizard.get());
}

}  // namespace
