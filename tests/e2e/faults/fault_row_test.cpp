// One row of the fault matrix: the main window and its link in this process, r4720-sim over a
// pseudo-terminal with a fault placed on one request. The user starts the work through the
// window; the row then checks what the link made of the fault: a request refused once or twice
// is sent again at once and the work goes on; any other fault fails the step, and the link
// recovers with no waits beyond the fixed ones of the identification, the window enabled, the
// requests that are to be dropped dropped and the others kept, the configuration on the PC
// untouched by a failed upload, and the unit's configuration whole once a failed download has been
// done again.
#include <QFile>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "config_commands_fixture.h"
#include "fault_matrix.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "recovery_judge.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "support/link_device_record.h"
#include "support/link_wait_record.h"

namespace faults {
namespace {

using namespace std::chrono_literals;
using kv::e2e::TraceFrame;
using kv::test::AskedWait;
using kv::test::Wait;
using kv::test::WaitKind;

// The link's fixed waits around a recovery and the states it asks for them in.
constexpr LinkState kIdentifyReplyState = LinkState::IdentifyReply;
constexpr int kIdentifyWaitMs = 500;
constexpr int kDetectionPeriodMs = 500;
constexpr LinkState kPlayerReadState = LinkState::ReadPlayerBlock;
constexpr int kAfterPlayerIdentifiedMs = 100;
constexpr LinkState kMasterReadReplyState = LinkState::ReadPageReply;
constexpr LinkState kPlayerReadReplyState = LinkState::ReadPlayerBlockReply;
constexpr int kReadReplyWaitMs = 100;
constexpr int kLevelBar = 5;  // a horizontal bar: the byte of page 0 is its position

// Why the row is to be run again; empty while nothing says so.
std::string disturbance;

// When a wait of the link ends at the earliest, on the clock of the simulator's trace (both are
// the system's monotonic clock).
double endMs(const Wait& w) {
    return std::chrono::duration<double, std::milli>(w.from.time_since_epoch()).count() + w.ms;
}

// Serves the main thread's events until `done` holds, false when `limit` passes first. It sleeps
// while nothing happens: many rows share the machine, and the link's main-thread calls wake it.
template <class Pred>
bool waitFor(Pred done, std::chrono::seconds limit = 30s) {
    QTimer tick;
    tick.start(20);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool isRequest(const TraceFrame& f, int command, int index = -1) {
    return f.request && f.command == command && (index < 0 || f.index == index);
}

// The link failed a step where no fault was placed, and the trace shows the machine made it
// fail: the row shows nothing about the faults and is run again.
struct Disturbed {};
// The row has recorded why it fails and ends here.
struct RowFailed {};

class FaultRow : public ConfigCommandsTest {
  public:
    explicit FaultRow(const Row& row) : place_(*row.place), fault_(*row.fault) {}

    void TestBody() override {
        try {
            run();
        } catch (const Disturbed&) {
            std::printf("disturbed: %s\n", disturbance.c_str());
        } catch (const RowFailed&) {
        }
    }

  protected:
    void TearDown() override {
        ConfigCommandsTest::TearDown();  // the window's end joins the link first
        sim_.reset();
        if ((HasFailure() || !disturbance.empty()) && trace_)
            printTrace();
        waits_.reset();
        device_.reset();
    }

  private:
    void run() {
        startLinkedWindow();
        if (HasFatalFailure())
            return;
        armFault();
        if (HasFatalFailure())
            return;
        startWork();
        if (HasFatalFailure())
            return;
        const std::optional<std::size_t> faulted = waitForFaultedRequests();
        if (!faulted)
            return;
        if (fault_.failsStep)
            checkRecovery(*faulted);
        else
            checkWorkDoneAfterResends(*faulted);
        if (HasFatalFailure())
            return;
        checkNoUnplannedIdentification();
        EXPECT_TRUE(form_->formEnabled()) << "the window ends disabled";
        EXPECT_EQ(ConnectionState.load(), csConnected);
        // A download that did not end is told in one box; nothing else is.
        const bool cut = place_.work == Work::Download && fault_.failsStep;
        ASSERT_EQ(dialogs_.shown().size(), cut ? 1u : 0u);
        if (cut) {
            EXPECT_EQ(dialogs_.shown()[0].caption, "Configuration Download");
        }
    }

    // What went over the line since the fault was placed, for the reader of a failure.
    void printTrace() {
        const auto& all = frames();
        std::printf(
            "the line since the fault was placed (ms, direction, command, index, "
            "payload size):\n");
        const double start = mark_ < all.size() ? all[mark_].atMs : 0;
        for (std::size_t i = mark_; i < all.size(); ++i)
            std::printf("%9.1f %s %3d %3d %3zu\n", all[i].atMs - start,
                        all[i].request ? "<-" : "->", all[i].command, all[i].index,
                        all[i].payload.size());
        if (!waits_)
            return;
        std::printf("the waits the link asked for since (ms from, kind, state, ms):\n");
        for (const Wait& w : waitsSinceMark())
            std::printf("%9.1f %s %3d %5d\n", endMs(w) - w.ms - start,
                        w.kind == WaitKind::Sleep ? "sleep    " : "detection",
                        static_cast<int>(w.step), w.ms);
    }

    std::vector<Wait> waitsSinceMark() const {
        std::vector<Wait> all = waits_->waits();
        all.erase(all.begin(), all.begin() + long(std::min(waitMark_, all.size())));
        return all;
    }

    // The first wait from `from` on that is a sleep in `step`, or all.size().
    static std::size_t findSleep(const std::vector<Wait>& all, std::size_t from, LinkState step) {
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].kind == WaitKind::Sleep && all[i].step == step)
                return i;
        return all.size();
    }

    bool player() const { return place_.work == Work::PlayerRead; }
    // The status read of the unit's loop: a master's page or the player's block.
    static bool isStatusReply(const TraceFrame& f) {
        return !f.request && f.command == CMD_READ_BLOCK && f.payload.size() == 64;
    }

    const std::vector<TraceFrame>& frames() { return trace_->update(); }

    // Index of the first frame at or after `from` that matches, or -1.
    template <class Pred>
    long find(std::size_t from, Pred pred) {
        const auto& all = frames();
        for (std::size_t i = from; i < all.size(); ++i)
            if (pred(all[i]))
                return long(i);
        return -1;
    }
    long findIdentify(std::size_t from) {
        return find(from, [](const TraceFrame& f) { return isRequest(f, CMD_IDENTIFY); });
    }
    int identifiesSinceMark() {
        int n = 0;
        const auto& all = frames();
        for (std::size_t i = mark_; i < all.size(); ++i)
            n += isRequest(all[i], CMD_IDENTIFY);
        return n;
    }

    // Every identification since the fault was placed is one the row explains; the first one
    // that is not is judged by the trace.
    void checkNoUnplannedIdentification() {
        if (identifiesSinceMark() <= planned_)
            return;
        const auto& all = frames();
        int n = 0;
        for (std::size_t i = mark_; i < all.size(); ++i)
            if (isRequest(all[i], CMD_IDENTIFY) && ++n > planned_)
                failedStepWithoutFault(i);
    }

    // waitFor that ends as soon as the link fails a step the row did not plan.
    template <class Pred>
    bool await(Pred done) {
        const bool held = waitFor([&] { return done() || identifiesSinceMark() > planned_; });
        checkNoUnplannedIdentification();
        return held;
    }

    // The link failed a step that got no fault and identified the unit again at frame
    // `identify`. When the trace and the link's records lay it on the machine (kv::e2e::
    // judgeIdentification) the row is to be run again; anything else is a fault of the link, and
    // the row fails here.
    [[noreturn]] void failedStepWithoutFault(std::size_t identify) {
        const auto& all = frames();
        const double start = mark_ < all.size() ? all[mark_].atMs : 0;
        const kv::e2e::Judgement judged = kv::e2e::judgeIdentification(
            all, identify, {waits_->waits(), device_->writes(), device_->purges()}, start);
        if (judged.blame == kv::e2e::Blame::Machine) {
            disturbance = judged.why;
            throw Disturbed{};
        }
        ADD_FAILURE() << judged.why;
        throw RowFailed{};
    }

    // The unit's configuration as it is now, saved by the simulator. The control lines are taken
    // in order, so once the file is there every line sent before has been applied.
    ImageBytes unitConfig() {
        const std::string file =
            folder_.filePath(QString("unit-%1.bin").arg(++saves_)).toStdString();
        ImageBytes image{};
        EXPECT_TRUE(sim_->control("save config " + file));
        EXPECT_TRUE(waitFor([&] { return QFile::exists(QString::fromStdString(file)); }));
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.size(), image.size());
        std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
        return image;
    }

    void startLinkedWindow() {
        const std::string folder = folder_.path().toStdString();
        kv::e2e::SimOptions options(folder + "/tty");
        options.player(player()).trace(folder + "/trace").control(folder + "/control");
        sim_ = std::make_unique<kv::e2e::SimProcess>(R4720_SIM_PROGRAM, options);
        ASSERT_TRUE(sim_->ready());
        trace_ = std::make_unique<kv::e2e::TraceFollower>(sim_->trace());
        qputenv("KV4720_DEVICE", QByteArray::fromStdString(sim_->link()));
        waits_ = std::make_unique<kv::test::LinkWaitRecord>();  // before the link starts
        device_ = std::make_unique<kv::test::LinkDeviceRecord>();

        TForm1& form = startWithData();
        form.show();
        // A configuration on the PC unlike the unit's, start and escape bytes all over it.
        ConfigImage.bytes = patternImage(7);
        onPc_ = ConfigImage.bytes;
        originBefore_ = state();
        planned_ = 1;  // the first identification
        ASSERT_TRUE(await([&] {
            if (ConnectionState != csConnected || form.playerPanelVisible() != player())
                return false;
            int reads = 0;
            for (const TraceFrame& f : frames())
                reads += isStatusReply(f);
            return reads >= 3;
        })) << "the unit was not linked";
    }

    void armFault() {
        mark_ = frames().size();
        waitMark_ = waits_->size();
        planned_ = 0;
        char line[96];
        std::snprintf(line, sizeof line, "fault %s %d at %d:%d", fault_.kind, fault_.count,
                      place_.command, place_.index);
        ASSERT_TRUE(sim_->control(line));
        onUnit_ = unitConfig();  // also: the fault is in place
        ASSERT_NE(onUnit_, onPc_);
    }

    // The user starts the work through the window.
    void startWork() {
        switch (place_.work) {
            case Work::PageWrite: {
                QSlider* bar = form_->LevelBars[kLevelBar];
                levelBefore_ = bar->value();
                const bool up = bar->value() < bar->maximum();
                QTest::keyClick(bar, up ? Qt::Key_Right : Qt::Key_Left);
                levelEdited_ = bar->value();
                ASSERT_NE(levelEdited_, levelBefore_);
                break;
            }
            case Work::Upload:
                ASSERT_TRUE(chooseFromMenu({form_->Config1}, form_->Edit1));
                EXPECT_FALSE(form_->formEnabled());
                break;
            case Work::Download:
                ASSERT_TRUE(chooseFromMenu({form_->Config1}, form_->Download1));
                EXPECT_FALSE(form_->formEnabled());
                break;
            case Work::StatusRead:
            case Work::PlayerRead:
                break;  // the loop comes to the read by itself
        }
    }

    // False: the i-th frame, a request, got a reply that is not its good one, or none; none yet
    // when nothing has followed it.
    std::optional<bool> answeredWell(std::size_t i) {
        const auto& all = frames();
        if (i + 1 >= all.size())
            return std::nullopt;
        return kv::e2e::isGoodReply(all[i], all[i + 1]);
    }

    // The requests that got the fault (the frames after the fault was placed that match its
    // place and got no good reply); the index of the last one.
    std::optional<std::size_t> waitForFaultedRequests() {
        std::vector<std::size_t> hit;
        const auto collect = [&] {
            hit.clear();
            const auto& all = frames();
            for (std::size_t i = mark_; i < all.size(); ++i) {
                if (isRequest(all[i], CMD_IDENTIFY) &&
                    (int(hit.size()) < fault_.count || !fault_.failsStep)) {
                    // Before the faults that fail the step were all in: right behind a refusal
                    // the link gave up too early, unless the refusal came too late for it.
                    if (!hit.empty())
                        std::printf("the link gave up after %zu %s in a row\n", hit.size(),
                                    hit.size() == 1 ? "fault" : "faults");
                    failedStepWithoutFault(i);
                }
                if (isRequest(all[i], place_.command, place_.index) &&
                    answeredWell(i) == std::optional<bool>(false))
                    hit.push_back(i);
            }
            return int(hit.size()) >= fault_.count;
        };
        if (fault_.unplugs) {
            // Pulled out as the request arrived: it is the last one, and nothing answers it.
            if (!await([&] {
                    return sim_->nextLine(kv::e2e::Millis(0)) == "unplugged " + sim_->link();
                })) {
                ADD_FAILURE() << "the simulator did not unplug the unit";
                return std::nullopt;
            }
            const bool seen = await([&] {
                const auto& all = frames();
                return all.size() > mark_ && isRequest(all.back(), place_.command, place_.index);
            });
            EXPECT_TRUE(seen) << "the unit was pulled out at another request";
            if (!seen)
                return std::nullopt;
            planned_ = 1;  // identified again once it is back
            return frames().size() - 1;
        }
        planned_ = 1;  // the link's answer to the faults, told apart by collect
        if (!await(collect)) {
            ADD_FAILURE() << "the fault did not come";
            return std::nullopt;
        }
        planned_ = fault_.failsStep ? 1 : 0;  // the recovery identifies the unit again
        // A refused request is sent again as it was, at once: nothing else goes in between.
        const auto& all = frames();
        for (std::size_t i = hit.front() + 1; i <= hit.back(); ++i) {
            if (!all[i].request)
                continue;
            EXPECT_TRUE(isRequest(all[i], place_.command, place_.index)) << "frame " << i;
            EXPECT_EQ(all[i].payload, all[hit.front()].payload) << "frame " << i;
        }
        return hit.back();
    }

    // Refused once or twice: the third try goes through and the work ends as it would have.
    void checkWorkDoneAfterResends(std::size_t faulted) {
        const std::size_t resent = faulted + 2;  // after the refusal
        planned_ = 1;  // until the resend is seen: the link might give up instead
        ASSERT_TRUE(await([&] { return answeredWell(resent).has_value(); }));
        planned_ = 0;
        if (isRequest(frames()[resent], CMD_IDENTIFY)) {
            std::printf("the link gave up instead of sending the refused request again\n");
            failedStepWithoutFault(resent);
        }
        EXPECT_TRUE(isRequest(frames()[resent], place_.command, place_.index) &&
                    frames()[resent].payload == frames()[faulted].payload)
            << "the refused request was not sent again";
        EXPECT_EQ(answeredWell(resent), std::optional<bool>(true));
        checkResendWaits(faulted);
        switch (place_.work) {
            case Work::StatusRead:
            case Work::PlayerRead:
                break;
            case Work::PageWrite:
                EXPECT_TRUE(await([&] {
                    return reqMasterWrite == 0 && find(faulted + 1, [&](const TraceFrame& f) {
                                                      return isStatusReply(f) && f.index == 0 &&
                                                             f.payload[kLevelBar] == levelEdited_;
                                                  }) >= 0;
                })) << "the level did not reach the master";
                EXPECT_EQ(form_->LevelBars[kLevelBar]->value(), levelEdited_);
                break;
            case Work::Upload:
                EXPECT_TRUE(await([&] {
                    return reqConfigUpload == 0 && form_->formEnabled() &&
                           form_->statusPanelText(3) == "Configuration from Master 0";
                })) << "the upload did not end";
                EXPECT_EQ(ConfigImage.bytes, onUnit_);
                EXPECT_EQ(ConfigOrigin.load(), coMaster);
                break;
            case Work::Download:
                EXPECT_TRUE(await([&] {
                    return reqConfigDownload == 0 && form_->formEnabled() &&
                           find(faulted, [](const TraceFrame& f) {
                               return !f.request && f.command == CMD_WRITE_LARGE && f.index == 127;
                           }) >= 0;
                })) << "the download did not end";
                EXPECT_EQ(unitConfig(), onPc_);
                break;
        }
    }

    // A refused request is sent again at once: the link asks for its reply wait once per
    // request, with no other wait in between, and each request comes no earlier than the reply
    // wait before it allows.
    void checkResendWaits(std::size_t lastRefused) {
        const AskedWait replyWait = kv::test::sleepIn(place_.replyState, place_.replyWaitMs);
        const std::size_t tries = std::size_t(fault_.count) + 1;
        // The first run of reply waits with nothing in between: the loop's own waits come
        // between two requests of this kind. The last one is told just after its request went.
        std::vector<Wait> all;
        std::size_t first = 0;
        std::size_t run = 0;
        const auto findRun = [&] {
            all = waitsSinceMark();
            run = 0;
            for (std::size_t i = 0; i < all.size() && run < tries; ++i) {
                run = kv::test::asked(all[i]) == replyWait ? run + 1 : 0;
                first = i + 1 - run;
            }
            return run == tries;
        };
        ASSERT_TRUE(await(findRun)) << "no " << tries << " reply waits " << replyWait
                                    << " in a row: the refused request was not sent again at once";
        if (first + tries < all.size()) {
            EXPECT_NE(kv::test::asked(all[first + tries]), replyWait)
                << "more requests than the refusals explain";
        }
        // The requests: the refused ones and the one that went through.
        std::vector<std::size_t> sent;
        const auto& frames = this->frames();
        for (std::size_t i = mark_; i <= lastRefused + 2 && i < frames.size(); ++i)
            if (isRequest(frames[i], place_.command, place_.index))
                sent.push_back(i);
        ASSERT_GE(sent.size(), tries);
        sent.erase(sent.begin(), sent.end() - long(tries));
        for (std::size_t k = 1; k < tries; ++k)
            EXPECT_GE(frames[sent[k]].atMs, endMs(all[first + k - 1]))
                << "request " << k << " after the refusal came before its reply wait ended";
    }

    void checkRecovery(std::size_t faulted) {
        if (player()) {
            // The recovery shows the master layout until a player answers again.
            EXPECT_TRUE(await([&] { return !form_->playerPanelVisible(); }))
                << "the player layout stayed";
        }
        if (fault_.unplugs) {
            ASSERT_TRUE(await([&] {
                return ConnectionState == csNotConnected && form_->statusPanelText(2) == "None";
            })) << "the unplug was not noticed";
            checkAfterFailure();
            EXPECT_EQ(form_->windowTitle(), "R4720 Manager");
            ASSERT_TRUE(sim_->plug());
        }

        // Back: identified again, and the unit's loop reads on.
        long identify = -1;
        long back = -1;
        ASSERT_TRUE(await([&] {
            identify = findIdentify(faulted + 1);
            back = identify < 0 ? -1 : find(std::size_t(identify) + 1, [&](const TraceFrame& f) {
                return f.request && f.command != CMD_IDENTIFY;
            });
            return back >= 0 && find(std::size_t(back), isStatusReply) >= 0 &&
                   ConnectionState == csConnected && form_->statusPanelText(2) != "ID search" &&
                   waitsAfterIdentification() > (player() ? 2u : 1u);
        })) << "the link did not come back";
        checkRecoveryWaits(faulted, std::size_t(identify), std::size_t(back));
        if (player()) {
            EXPECT_TRUE(form_->playerPanelVisible());
            EXPECT_EQ(form_->windowTitle(), "VRAX4720 Manager");
        }
        if (!fault_.unplugs)
            checkAfterFailure();
        checkAfterRecovery(std::size_t(back));
    }

    // From the faulted request to the first request after the new identification the link
    // asks for the faulted request's reply wait, the detection timer's period when the unit was
    // pulled out, the identify step's 500 ms and, after a player's answer, 100 ms; then the
    // first read's reply wait. Nothing more: the recovery adds no pause of its own. The trace
    // shows the waits kept: each request comes no earlier than the waits before it allow.
    void checkRecoveryWaits(std::size_t faulted, std::size_t identify, std::size_t back) {
        const std::vector<Wait> all = waitsSinceMark();
        const std::size_t identifyWait = findSleep(all, 0, kIdentifyReplyState);
        ASSERT_LT(identifyWait, all.size()) << "the identification asked for no reply wait";
        // The last reply wait of the faulted request's state before the identification.
        std::size_t from = identifyWait;
        while (from > 0 &&
               !(all[from].kind == WaitKind::Sleep && all[from].step == place_.replyState))
            --from;
        std::vector<AskedWait> expected{kv::test::sleepIn(place_.replyState, place_.replyWaitMs)};
        if (fault_.unplugs)
            expected.push_back(kv::test::detection(kDetectionPeriodMs));
        expected.push_back(kv::test::sleepIn(kIdentifyReplyState, kIdentifyWaitMs));
        if (player())
            expected.push_back(kv::test::sleepIn(kPlayerReadState, kAfterPlayerIdentifiedMs));
        expected.push_back(kv::test::sleepIn(
            player() ? kPlayerReadReplyState : kMasterReadReplyState, kReadReplyWaitMs));
        std::vector<AskedWait> got;
        for (std::size_t i = from; i < all.size() && got.size() < expected.size(); ++i)
            got.push_back(kv::test::asked(all[i]));
        EXPECT_EQ(got, expected) << "the waits from the faulted request on";

        // Lower bounds: the identify request after the faulted request's reply wait (and the
        // detection timer's first tick), the next request after the identify step's waits.
        const auto& frames = this->frames();
        double identifyFrom = 0;
        double backFrom = 0;
        for (std::size_t i = from; i < all.size() && i < from + expected.size(); ++i) {
            if (i < identifyWait)
                identifyFrom = std::max(identifyFrom, endMs(all[i]));
            else if (i < from + expected.size() - 1)
                backFrom = std::max(backFrom, endMs(all[i]));
        }
        EXPECT_GE(frames[identify].atMs, identifyFrom)
            << "the identification came before the waits before it ended";
        EXPECT_GE(frames[back].atMs, backFrom)
            << "the first request after the identification came before its waits ended";

        // For the reader and the recovery benchmark: how long this machine took, against the
        // waits (from the plug when the unit was pulled out, which the detection timer's phase
        // decides). Nothing here is a check.
        int waited = 0;
        for (std::size_t i = 0; i + 1 < expected.size(); ++i)
            if (expected[i].kind == WaitKind::Sleep && !(fault_.unplugs && i == 0))
                waited += expected[i].ms;
        const double start = fault_.unplugs ? frames[identify].atMs : frames[faulted].atMs;
        const double recovery =
            fault_.unplugs ? 0 : endMs(all[identifyWait]) - all[identifyWait].ms - endMs(all[from]);
        std::printf(
            "recovered in %.0f ms against %d ms of waits (the recovery's own main-thread calls "
            "%.0f ms)\n",
            frames[back].atMs - start, waited, recovery);
    }

    // The waits asked for from the identification's reply wait on (0 before it).
    std::size_t waitsAfterIdentification() const {
        const std::vector<Wait> all = waitsSinceMark();
        return all.size() - findSleep(all, 0, kIdentifyReplyState);
    }

    // Right after the failure, before the link has done anything more.
    void checkAfterFailure() {
        EXPECT_TRUE(form_->formEnabled());
        switch (place_.work) {
            case Work::PageWrite:
                EXPECT_EQ(reqMasterWrite.load(), 0) << "a failed page write is not sent again";
                break;
            case Work::Upload:
                EXPECT_EQ(ConfigImage.bytes, onPc_) << "a failed upload changed the PC's image";
                EXPECT_EQ(state(), originBefore_);
                EXPECT_EQ(reqConfigUpload.load(), 1) << "the upload is to start again";
                break;
            case Work::Download:
                EXPECT_EQ(reqConfigDownload.load(), 0) << "a failed download is not resumed";
                EXPECT_EQ(state(), originBefore_);
                break;
            case Work::StatusRead:
            case Work::PlayerRead:
                break;
        }
    }

    // What follows once the unit has been identified again (`back`: its first request then).
    void checkAfterRecovery(std::size_t back) {
        const auto readsSinceBack = [&](int n) {
            return await([&] {
                int reads = 0;
                const auto& all = frames();
                for (std::size_t i = back; i < all.size(); ++i)
                    reads += isStatusReply(all[i]);
                return reads >= n;
            });
        };
        switch (place_.work) {
            case Work::PageWrite: {
                ASSERT_TRUE(readsSinceBack(3));
                EXPECT_LT(
                    find(back, [](const TraceFrame& f) { return isRequest(f, CMD_WRITE_BLOCK); }),
                    0)
                    << "the failed page write was sent again";
                // The window shows the master's own level: the new one if the write was stored.
                const int kept = fault_.writeStored ? levelEdited_ : levelBefore_;
                EXPECT_TRUE(await([&] { return form_->LevelBars[kLevelBar]->value() == kept; }))
                    << "the bar shows " << form_->LevelBars[kLevelBar]->value() << ", not " << kept;
                break;
            }
            case Work::Upload: {
                // Started again from block 0 with the window enabled; whole once it ends.
                long first = -1;
                ASSERT_TRUE(await([&] {
                    first = find(back,
                                 [](const TraceFrame& f) { return isRequest(f, CMD_READ_LARGE); });
                    return first >= 0;
                }));
                EXPECT_EQ(frames()[std::size_t(first)].index, 0);
                EXPECT_TRUE(form_->formEnabled());
                EXPECT_TRUE(await([&] {
                    return reqConfigUpload == 0 && form_->formEnabled() &&
                           form_->statusPanelText(3) == "Configuration from Master 0";
                })) << "the upload started again did not end";
                EXPECT_EQ(ConfigImage.bytes, onUnit_);
                break;
            }
            case Work::Download: {
                ASSERT_TRUE(readsSinceBack(3));
                EXPECT_LT(
                    find(back, [](const TraceFrame& f) { return isRequest(f, CMD_WRITE_LARGE); }),
                    0)
                    << "the failed download was resumed";
                // The user downloads again; once it has gone through the unit holds the whole
                // new configuration.
                const std::size_t from = frames().size();
                ASSERT_TRUE(chooseFromMenu({form_->Config1}, form_->Download1));
                EXPECT_TRUE(await([&] {
                    return reqConfigDownload == 0 && form_->formEnabled() &&
                           find(from, [](const TraceFrame& f) {
                               return !f.request && f.command == CMD_WRITE_LARGE && f.index == 127;
                           }) >= 0;
                })) << "the download done again did not end";
                EXPECT_EQ(unitConfig(), onPc_) << "the unit's configuration is not whole";
                break;
            }
            case Work::StatusRead:
            case Work::PlayerRead:
                break;
        }
    }

    const Place& place_;
    const Fault& fault_;
    kv::ScriptedDialogs dialogs_;  // answers every box at once
    std::unique_ptr<kv::e2e::SimProcess> sim_;
    std::unique_ptr<kv::e2e::TraceFollower> trace_;
    std::unique_ptr<kv::test::LinkWaitRecord> waits_;
    std::unique_ptr<kv::test::LinkDeviceRecord> device_;
    std::size_t waitMark_ = 0;  // the first wait asked for since the fault was placed
    ImageBytes onPc_{};
    ImageBytes onUnit_{};
    OriginState originBefore_;
    std::size_t mark_ = 0;
    int planned_ = 0;  // identifications since the fault was placed that the row explains
    int saves_ = 0;
    int levelBefore_ = -1;
    int levelEdited_ = -1;
};

}  // namespace

void registerRow(const Row& row) {
    std::string name = rowName(row);
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    testing::RegisterTest("FaultRow", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [row]() -> testing::Test* { return new FaultRow(row); });
}

std::string rowDisturbance() {
    return disturbance;
}

}  // namespace faults
