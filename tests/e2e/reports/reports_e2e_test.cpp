// The Report menu with the whole window and its link against r4720-sim: the status report of the
// emulated master, the refusal before an upload, and the three configuration reports after it.
#include <memory>

#include "link/usb_state.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "report_menu_fixture.h"
#include "sim_process.h"
#include "support/event_pump.h"

using kv::test::pumpUntil;

namespace {

// Adds an r4720-sim process on a pseudo-terminal to the report menu fixture.
class ReportsE2ETest : public ReportMenuTest {
  protected:
    void SetUp() override {
        ReportMenuTest::SetUp();
        const std::string folder = folder_.path().toStdString();
        // Only the link path is given, so the sim runs without the player options that the player
        // test adds.
        sim_ = std::make_unique<kv::e2e::SimProcess>(R4720_SIM_PROGRAM,
                                                     kv::e2e::SimOptions(folder + "/tty"));
        ASSERT_TRUE(sim_->ready());
        // Set before the window starts, so the window's link opens the sim's terminal.
        qputenv("KV4720_DEVICE", QByteArray::fromStdString(sim_->link()));
    }

    void TearDown() override {
        ReportMenuTest::TearDown();  // the window's end joins the link first
        sim_.reset();
    }

    std::unique_ptr<kv::e2e::SimProcess> sim_;
};

TEST_F(ReportsE2ETest, EveryReportOfTheEmulatedMaster) {
    TForm1& form = startWithData();
    // Panel 2 reading "Status UL" together with the connected state shows that the link is up and
    // the status has been read.
    ASSERT_TRUE(pumpUntil(
        [&] { return ConnectionState == csConnected && form.statusPanelText(2) == "Status UL"; }));
    // The emulated master: address 0 with the chime on, firmware 3.12, desk units at 1 to 3,
    // an I/O card at 5, slaves 0 to 2.
    ASSERT_TRUE(pumpUntil([&] { return form.STAddr->text() == "0" && form.SPChime->down(); }));

    form.Status1->trigger();
    QStringList text = reportText();
    EXPECT_EQ(report_->windowTitle(), "Status report");
    EXPECT_EQ(text.value(0), "Status report of the master with address 0");
    for (const char* expected :
         {"Chime enable = ON", "Master firmware release = 3.12", "Desk microphone Unit (2)",
          "IO card Unit (5)", "Slave address = 2  -  Group = 2", "Music source selected = CD"})
        EXPECT_TRUE(text.contains(expected)) << expected;

    {
        // The scripted dialogs exist only inside this block, and the single queued OK answers the
        // refusal.
        kv::ScriptedDialogs dialogs;
        dialogs.answer(kv::DialogAnswer::ok());
        form.Connectedunits1->trigger();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, "Configuration not Uploaded");
    }

    // The wait ends only when the upload request has been cleared, the form is enabled again and
    // panel 3 names the master.
    form.Edit1->trigger();
    ASSERT_TRUE(pumpUntil([&] {
        return reqConfigUpload == 0 && form.formEnabled() &&
               form.statusPanelText(3) == "Configuration from Master 0";
    }));

    form.Connectedunits1->trigger();
    text = reportText();
    // The 3 header lines plus 3 desk units of 46 + 13 × 39 lines each give 3 + 3 × 553 = 1662
    // lines.
    ASSERT_EQ(text.size(), 3 + 3 * (46 + 13 * 39));
    EXPECT_EQ(text[0], "Desk microphones configuration report of the master with address 0");
    EXPECT_EQ(text[3], "Configuration of desk microphone Unit (1)");
    // Index 52 is the fourth line after the first unit's 46-line section, which starts at index 3.
    EXPECT_EQ(text[3 + 46 + 3],
              "Zone 1 | X  -  -  -  -  - | -  -  -  -  -  - | -  -  -  -  -  - |");

    form.ConnectedIOcard1->trigger();
    text = reportText();
    // The 3 header lines plus 101 lines for the single I/O card give 104 lines.
    ASSERT_EQ(text.size(), 3 + 101);
    EXPECT_EQ(text[3], "Configuration of IO card Unit (5)");
    EXPECT_EQ(text[9], "Input 25  | None  |    None    |   0    |  H  |     -    |");

    form.imers1->trigger();
    text = reportText();
    // With no timers, the report holds the 3 header lines and one line saying so.
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text[3], "NO TIMERS CREATED FOR MASTER");
    EXPECT_TRUE(report_->isVisible());
}

}  // namespace
