// The main window and its link against r4720-sim --player over a pseudo-terminal: the player
// layout with live data, a clock alignment that reaches the player, and an unplug that brings
// the master layout back before the connection icon changes.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../gui/mainwindow/main_window_fixture.h"
#include "data/datamodule.h"
#include "data/dati.h"
#include "link/usb_state.h"
#include "platform/core/date_format.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "support/event_pump.h"

using kv::test::pumpUntil;

namespace {

// The window with its link calls recorded, with the connection state each saw.
class RecordingForm : public TForm1 {
  public:
    std::vector<std::pair<std::string, int>> calls;

    void repaintStatusBar() override {
        calls.emplace_back("repaintStatusBar", ConnectionState.load());
        TForm1::repaintStatusBar();
    }
    void setMasterLayout() override {
        calls.emplace_back("setMasterLayout", ConnectionState.load());
        TForm1::setMasterLayout();
    }
    void setPlayerLayout() override {
        calls.emplace_back("setPlayerLayout", ConnectionState.load());
        TForm1::setPlayerLayout();
    }
    int find(const std::string& name, int connection = -1, int from = 0) const {
        for (int i = from; i < int(calls.size()); ++i) {
            if (calls[i].first == name && (connection < 0 || calls[i].second == connection))
                return i;
        }
        return -1;
    }
};

// The unstuffed payloads of the block writes (command 2) the sim received, in order.
std::vector<std::vector<std::uint8_t>> blockWrites(const std::string& trace) {
    std::vector<std::vector<std::uint8_t>> writes;
    for (kv::e2e::TraceFrame& frame : kv::e2e::framesIn(trace))
        if (frame.request && frame.command == 2 && frame.wellStuffed)
            writes.push_back(std::move(frame.payload));
    return writes;
}

QString todaysDate() {
    return kv::formatDate(kv::localTimeNow(), kv::kClockDatePicture, 16).value_or("?");
}

}  // namespace

class PlayerE2ETest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const std::string folder = folder_.path().toStdString();
        kv::e2e::SimOptions options(folder + "/tty");
        options.player().trace(folder + "/trace.txt").control(folder + "/control");
        sim_ = std::make_unique<kv::e2e::SimProcess>(R4720_SIM_PROGRAM, options);
        ASSERT_TRUE(sim_->ready());
        qputenv("KV4720_DEVICE", QByteArray::fromStdString(sim_->link()));
    }
    void TearDown() override {
        endWindow();  // the link goes first, while the sim still answers
        dataModule_.reset();
        MainWindowTest::TearDown();
        sim_.reset();
    }

    // The window, then the data module that writes and reads LEGAL.BIN, as the program starts.
    RecordingForm& startRecording() {
        auto* form = new RecordingForm();
        form_.reset(form);
        form->show();
        dataModule_ = std::make_unique<TDataModule1>();
        DataModule1 = dataModule_.get();
        return *form;
    }

    std::unique_ptr<kv::e2e::SimProcess> sim_;
    std::unique_ptr<TDataModule1> dataModule_;
};

TEST_F(PlayerE2ETest, PlayerLayoutClockAlignmentAndUnplug) {
    RecordingForm& form = startRecording();
    // The sim's card holds messages 1, 2, 3, 5, 10, 12 and 40 and an older table.
    ASSERT_TRUE(
        pumpUntil([&] { return form.playerPanelVisible() && form.CBMsgList->count() == 7; }));
    EXPECT_EQ(form.windowTitle(), "VRAX4720 Manager");
    EXPECT_EQ(form.size(), QSize(500, form.menuBar()->sizeHint().height() + 350));
    EXPECT_EQ(form.CBMsgList->itemText(6), "040.WAV");
    EXPECT_EQ(form.STMsgSD->text(), "SD card inserted");
    EXPECT_EQ(form.STMsgLegalRel->text(), "Summer legal time ID = 8.3.1");
    ASSERT_TRUE(form.SPLegalUpdate->isEnabled());

    // The local table sent on request: the player then holds the built-in table's ID.
    QTest::mouseClick(form.SPLegalUpdate, Qt::LeftButton);
    ASSERT_TRUE(
        pumpUntil([&] { return form.STMsgLegalRel->text() == "Summer legal time ID = 8.10.14"; }));
    EXPECT_FALSE(form.SPLegalUpdate->isEnabled());
    EXPECT_TRUE(form.LabelLegalW->text().startsWith("The 'summer legal time' file is updated"));

    // The player's clock put back to 1 January 2001, then aligned with the PC.
    ASSERT_TRUE(sim_->control("set player 0 00001201010101"));
    ASSERT_TRUE(pumpUntil([&] { return form.STMsgDate->text().endsWith("01/01/2001"); }));
    const std::size_t writesBefore = blockWrites(sim_->trace()).size();
    const QString today = todaysDate();
    QTest::mouseClick(form.SPAlign, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] {
        const QString shown = form.STMsgDate->text();
        return blockWrites(sim_->trace()).size() > writesBefore &&
               (shown == today || shown == todaysDate());
    }));
    const std::vector<std::uint8_t> written = blockWrites(sim_->trace()).at(writesBefore);
    ASSERT_EQ(written.size(), 64u);
    EXPECT_EQ(written[PlayerOffset::commands] & PlayerCommand::setClock, PlayerCommand::setClock);
    EXPECT_EQ(written[PlayerOffset::setClockExtra], written[PlayerOffset::clockExtra]);
    const ClockValue set = readClock(std::span<const std::uint8_t, kBcdDateTimeSize>(
        written.data() + PlayerOffset::setClock, kBcdDateTimeSize));
    EXPECT_NE(set.year, 2001);

    // A look at the live player layout.
    const QString shots = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(shots));
    EXPECT_TRUE(form.grab().toImage().save(shots + "/player_live.png"));

    // Unplugged: the master layout comes back before the icon shows no device.
    const int from = int(form.calls.size());
    ASSERT_TRUE(sim_->unplug());
    ASSERT_TRUE(
        pumpUntil([&] { return form.find("repaintStatusBar", csNotConnected, from) >= 0; }));
    const int layout = form.find("setMasterLayout", -1, from);
    ASSERT_GE(layout, 0);
    EXPECT_LT(layout, form.find("repaintStatusBar", csNotConnected, from));
    EXPECT_NE(form.calls[layout].second, csNotConnected);
    EXPECT_FALSE(form.playerPanelVisible());
    EXPECT_EQ(form.windowTitle(), "R4720 Manager");

    // Plugged in again: identified anew, the player layout is back.
    ASSERT_TRUE(sim_->plug());
    ASSERT_TRUE(pumpUntil([&] { return form.playerPanelVisible(); }));
    EXPECT_EQ(form.windowTitle(), "VRAX4720 Manager");
}
