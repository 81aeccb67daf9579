// The wizard's keys: on each page Enter presses the page's main button wherever the focus lies
// on the page, and Space presses it where the page puts the focus; on the last page both end
// the wizard once the installation has ended, neither before.
#include <QApplication>
#include <functional>

#include "installer_fixture.h"

namespace {

using kv::ScriptedDialogs;
using kv::test::pumpUntil;

class WizardKeys : public InstallerTest {
  protected:
    TForm1& startActive() {
        TForm1& form = start();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    // The user presses `key`: it goes to the control that has the focus, to the window when none
    // has it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr)
            target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::keyClick(target, key, modifiers);
    }
};

struct KeyCase {
    const char* name;
    // The user's clicks from the welcome page (the last one may put the focus on a control).
    std::function<void(WizardKeys&, TForm1&)> before;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* pageAfter;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

void none(WizardKeys&, TForm1&) {}

class WizardKey : public WizardKeys, public testing::WithParamInterface<KeyCase> {
  public:
    using InstallerTest::click;
};

TEST_P(WizardKey, PressesThePagesMainButton) {
    ScriptedDialogs dialogs;
    TForm1& form = startActive();
    const KeyCase& c = GetParam();
    c.before(*this, form);
    press(c.key, c.modifiers);
    ASSERT_NE(form.currentPage(), nullptr);
    EXPECT_EQ(form.currentPage()->objectName(), c.pageAfter);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WizardKey,
    testing::Values(
        KeyCase{"WelcomeEnter", none, Qt::Key_Return, Qt::NoModifier, "PlicAgr"},
        KeyCase{"WelcomeKeypadEnter", none, Qt::Key_Enter, Qt::KeypadModifier, "PlicAgr"},
        KeyCase{"WelcomeSpace", none, Qt::Key_Space, Qt::NoModifier, "PlicAgr"},
        KeyCase{"WelcomeEnterInTheText",
                [](WizardKeys&, TForm1& f) {
                    QTest::mouseClick(f.MemoInst->viewport(), Qt::LeftButton);
                },
                Qt::Key_Return, Qt::NoModifier, "PlicAgr"},
        KeyCase{"AgreementEnterOnTheChoice",
                [](WizardKeys&, TForm1& f) {
                    WizardKey::click(f.Binst);
                    QTest::mouseClick(f.RadioGroup1->item(0), Qt::LeftButton, {}, QPoint(8, 8));
                },
                Qt::Key_Return, Qt::NoModifier, "Pusb"},
        KeyCase{"DriversEnterOnTheCheckBox",
                [](WizardKeys&, TForm1& f) {
                    WizardKey::click(f.Binst);
                    QTest::mouseClick(f.RadioGroup1->item(0), Qt::LeftButton, {}, QPoint(8, 8));
                    WizardKey::click(f.BtnLicFw);
                    WizardKey::click(f.CheckUsbDrivers);
                },
                Qt::Key_Return, Qt::NoModifier, "Ppath"},
        KeyCase{"FolderEnter",
                [](WizardKeys&, TForm1& f) {
                    WizardKey::click(f.Binst);
                    QTest::mouseClick(f.RadioGroup1->item(0), Qt::LeftButton, {}, QPoint(8, 8));
                    WizardKey::click(f.BtnLicFw);
                    WizardKey::click(f.BtnUsbFw);
                },
                Qt::Key_Return, Qt::NoModifier, "Pgo"},
        // A button the user moved the focus to is the one Enter presses.
        KeyCase{"FolderEnterOnBack",
                [](WizardKeys&, TForm1& f) {
                    WizardKey::click(f.Binst);
                    QTest::mouseClick(f.RadioGroup1->item(0), Qt::LeftButton, {}, QPoint(8, 8));
                    WizardKey::click(f.BtnLicFw);
                    WizardKey::click(f.BtnUsbFw);
                    QTest::keyClick(f.BtnPathFw, Qt::Key_Backtab);
                },
                Qt::Key_Return, Qt::NoModifier, "Pusb"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class LastPageKey : public WizardKeys, public testing::WithParamInterface<Qt::Key> {};

TEST_P(LastPageKey, EndsTheWizardOnceTheInstallationHasEnded) {
    qputenv("FAKE_DRIVER_MODE", "dpinst");
    ScriptedDialogs dialogs;
    TForm1& form = startActive();
    walkToSummary();
    // Enter on the summary starts the installation.
    press(Qt::Key_Return);
    ASSERT_EQ(form.currentPage(), form.Pfinish);
    ASSERT_TRUE(pumpUntil([&] { return runs(driverChild()); }, std::chrono::seconds(20)));
    press(GetParam());
    EXPECT_TRUE(form.isVisible()) << "ended before the installation did";
    EXPECT_EQ(form.currentPage(), form.Pfinish);

    release();
    ASSERT_TRUE(pumpUntil([&] { return form.Bfinish->isEnabled(); }));
    EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(programEndsAfter([&] { press(GetParam()); }));
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, LastPageKey, testing::Values(Qt::Key_Return, Qt::Key_Space),
                         [](const testing::TestParamInfo<Qt::Key>& info) {
                             return std::string(info.param == Qt::Key_Return ? "Enter" : "Space");
                         });

}  // namespace
