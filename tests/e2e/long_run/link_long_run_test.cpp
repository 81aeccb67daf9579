// The manager's link for thousands of frames against r4720-sim, with the whole window in this
// process, as a user works with it: a master's status read on and on with levels moved and the
// clock aligned now and then, a download or an upload among them; then a message player's block,
// with its clock aligned, summer time switched and its summer-time table sent.
//
// A run is counted in the requests the unit takes, not in time: long enough to meet a link that
// fails one request in a few hundred. It fails on any identification after the first that the
// trace does not lay on the machine, on a reply wait that is not the one its state requires, and
// on a request sent before the reply wait ahead of it had ended. Each part is a test of its own,
// so that CTest runs them beside each other.
#include <QSlider>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

#include "accept_recoveries.h"
#include "config_transfer_fixture.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "recovery_judge.h"

namespace {

using kv::e2e::TraceFrame;
using kv::test::pumpUntil;

enum class Work { Download, Upload, Player };

struct Part {
    const char* name;
    Work work;
    std::size_t requests;  // requests the unit takes in the whole run
};

// A master part meets about 700 requests, the player's about 600: a link that loses one request
// in 500 loses one in every part.
const Part kParts[] = {
    {"MasterWithADownload", Work::Download, 700},
    {"MasterWithAnUpload", Work::Upload, 700},
    {"Player", Work::Player, 600},
};

void PrintTo(const Part& part, std::ostream* out) {
    *out << part.name;
}

constexpr std::size_t kEditEvery = 25;    // requests between two of the user's edits
constexpr std::size_t kTransferAt = 200;  // the request after which the transfer is chosen
constexpr int kLevelBar = 5;              // a horizontal bar: byte 5 of page 0 is its position
constexpr char kTableSent[] = "Summer legal time ID = 8.10.14";

class LinkLongRun : public ConfigTransferE2ETest, public testing::WithParamInterface<Part> {
  protected:
    bool emulatesPlayer() const override { return GetParam().work == Work::Player; }

    // Requests the unit has taken so far.
    std::size_t requests() {
        const auto& all = recoveries_->frames();
        for (; counted_ < all.size(); ++counted_)
            requests_ += all[counted_].request;
        return requests_;
    }

    // Serves the window until the unit has taken `until` requests, with one of the user's edits
    // every kEditEvery requests. False when the link stopped or recovered by a fault of its own
    // (the test has failed then).
    bool runUntil(std::size_t until, const std::function<void()>& edit) {
        std::size_t nextEdit = requests() + kEditEvery;
        while (requests() < until) {
            std::size_t identifications = recoveries_->identifications();
            const std::size_t stop = std::min(until, nextEdit);
            const bool held = pumpUntil([&] {
                return requests() >= stop || recoveries_->identifications() > identifications;
            });
            if (!kv::e2e::acceptMachineRecoveries(*recoveries_))
                return false;
            if (!held) {
                ADD_FAILURE() << "the link stopped after " << requests() << " requests";
                return false;
            }
            if (requests() >= nextEdit) {
                if (ConnectionState == csConnected && form_->formEnabled())
                    edit();
                nextEdit += kEditEvery;
            }
        }
        return true;
    }

    // The master's edits in turn: the level bar moved one step, every fourth time the clock
    // aligned with the PC.
    void editMaster() {
        if (++edits_ % 4 == 0) {
            if (form_->SPTime->isEnabled())
                QTest::mouseClick(form_->SPTime, Qt::LeftButton);
            return;
        }
        QSlider* bar = form_->LevelBars[kLevelBar];
        if (bar->value() == bar->maximum())
            step_ = -1;
        else if (bar->value() == bar->minimum())
            step_ = 1;
        QTest::keyClick(bar, step_ > 0 ? Qt::Key_Right : Qt::Key_Left);
    }

    // The player's edits in turn: summer time switched, the clock aligned; the summer-time table
    // sent once, while the player's is older.
    void editPlayer() {
        if (form_->SPLegalUpdate->isEnabled()) {
            QTest::mouseClick(form_->SPLegalUpdate, Qt::LeftButton);
            return;
        }
        kv::SpeedButton* button = ++edits_ % 2 ? form_->SPMsgLegal : form_->SPAlign;
        if (button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
    }

    // The last page-0 status reply of the trace.
    std::optional<TraceFrame> lastPageZero() {
        const auto& all = recoveries_->frames();
        for (std::size_t i = all.size(); i-- > 1;)
            if (!all[i].request && all[i].command == CMD_READ_BLOCK && all[i].index == 0 &&
                all[i].payload.size() == 64 && all[i - 1].request)
                return all[i];
        return std::nullopt;
    }

    // Every reply wait the link asked for is the one its state requires, and each request went
    // no earlier than the end of the reply wait before it, by the link's own clock.
    void checkWaitsKept() {
        const kv::e2e::LinkRecords link = recoveries_->records();
        int wrong = 0;
        for (const auto& w : link.waits) {
            if (!kv::test::isReplyWait(w))
                continue;
            const std::optional<int> required = kv::e2e::requiredReplyWaitMs(w.step);
            if (required != w.ms && ++wrong <= 3)
                ADD_FAILURE() << "the link waited " << w.ms << " ms for a reply in state " << w.step
                              << ", which takes it after " << required.value_or(0) << " ms";
        }
        std::size_t next = 0;
        std::optional<link_waits::Wait> before;  // the last reply wait asked for before a write
        int early = 0;
        for (const auto& write : link.writes) {
            for (; next < link.waits.size() && link.waits[next].from < write.began; ++next)
                if (kv::test::isReplyWait(link.waits[next]))
                    before = link.waits[next];
            if (!before)
                continue;
            const auto end = before->from + std::chrono::milliseconds(before->ms);
            if (write.began < end && ++early <= 3)
                ADD_FAILURE()
                    << "a request went "
                    << std::chrono::duration<double, std::milli>(end - write.began).count()
                    << " ms before the end of the link's " << before->ms
                    << " ms reply wait in state " << before->step;
        }
        EXPECT_EQ(wrong + early, 0) << "waits not kept";
    }

    std::size_t counted_ = 0;
    std::size_t requests_ = 0;
    int edits_ = 0;
    int step_ = 1;
};

TEST_P(LinkLongRun, NoRecoveryButTheMachines) {
    const Part& part = GetParam();
    const auto began = std::chrono::steady_clock::now();
    const ImageBytes onUnit = patternImage(21);
    if (part.work == Work::Upload)
        plantConfig(onUnit);
    TForm1& form = startWithData();
    form.show();
    const bool player = part.work == Work::Player;
    ASSERT_TRUE(pumpUntil([&] {
        return ConnectionState == csConnected && form.playerPanelVisible() == player &&
               requests() > 3;
    })) << "the unit was not linked";
    const std::function<void()> edit = [&] { player ? editPlayer() : editMaster(); };

    if (!player) {
        ASSERT_TRUE(runUntil(kTransferAt, edit));
        if (part.work == Work::Download) {
            // A default configuration keeps its origin: the trace tells a download served.
            const ImageBytes sent = ConfigImage.bytes;
            downloadUntilServed(form.Download1);
            const auto blocks = blocksWritten();
            for (int b = 0; b < kConfigBlockCount; ++b) {
                const auto* start = sent.data() + std::size_t(b) * kConfigBlockSize;
                ASSERT_EQ(blocks[std::size_t(b)],
                          std::vector<std::uint8_t>(start, start + kConfigBlockSize))
                    << "block " << b;
            }
        } else {
            transfer(form.Edit1, reqConfigUpload, "Configuration from Master 0");
            EXPECT_EQ(ConfigImage.bytes, onUnit);
        }
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(runUntil(part.requests, edit));

    // What the user did reached the unit.
    if (player) {
        EXPECT_EQ(form.STMsgLegalRel->text(), kTableSent);
    } else {
        const int level = form.LevelBars[kLevelBar]->value();
        const std::size_t from = requests();
        ASSERT_TRUE(pumpUntil([&] {
            const auto read = lastPageZero();
            return requests() > from + 10 && read && read->payload[kLevelBar] == level;
        })) << "the master does not hold level "
            << level;
    }
    ASSERT_TRUE(kv::e2e::acceptMachineRecoveries(*recoveries_));
    checkWaitsKept();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%zu requests and %zu frames in %.0f s, %zu identifications, %d edits\n",
                requests(), recoveries_->frames().size(), seconds, recoveries_->identifications(),
                edits_);
}

INSTANTIATE_TEST_SUITE_P(Parts, LinkLongRun, testing::ValuesIn(kParts),
                         [](const testing::TestParamInfo<Part>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
