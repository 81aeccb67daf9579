// The main-thread wake-up: a poke from any thread runs the callback on the main thread, pokes
// that come before a run share it, a poke during a run is not lost, and a waker that cannot be
// made ends the program with the reason.
#include "platform/core/main_thread_waker.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>
#include <vector>

#include "support/event_pump.h"

namespace {

using kv::test::pumpUntil;

constexpr auto kLimit = std::chrono::seconds(10);

void pokeFromAnotherThread(kv::MainThreadWaker& waker, int times = 1) {
    std::thread other([&] {
        for (int i = 0; i < times; ++i) {
            waker.poke();
        }
    });
    other.join();
}

// Serves what the main thread has pending, without waiting for anything new.
void serveWhatIsPending() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

TEST(MainThreadWaker, APokeFromAnotherThreadRunsTheCallbackOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> runs;
    kv::MainThreadWaker waker([&] { runs.push_back(std::this_thread::get_id()); });

    pokeFromAnotherThread(waker);
    ASSERT_TRUE(pumpUntil([&] { return !runs.empty(); }, kLimit));
    serveWhatIsPending();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], mainThread);
}

TEST(MainThreadWaker, PokesBeforeARunShareItAndAPokeDuringARunGivesAnother) {
    int runs = 0;
    bool pokeDuringRun = false;
    kv::MainThreadWaker* self = nullptr;
    kv::MainThreadWaker waker([&] {
        ++runs;
        if (pokeDuringRun) {
            pokeDuringRun = false;
            pokeFromAnotherThread(*self);
        }
    });
    self = &waker;

    pokeFromAnotherThread(waker, 5);
    ASSERT_TRUE(pumpUntil([&] { return runs >= 1; }, kLimit));
    serveWhatIsPending();
    EXPECT_EQ(runs, 1) << "five pokes before the run: one run";

    // What a worker does when it hands over its next call while the main thread still serves
    // the last one: the new poke must bring another run.
    pokeDuringRun = true;
    pokeFromAnotherThread(waker);
    ASSERT_TRUE(pumpUntil([&] { return runs >= 3; }, kLimit)) << "the poke during the run was lost";
    serveWhatIsPending();
    EXPECT_EQ(runs, 3);
}

// With no descriptor left to open, the eventfd cannot be made.
void makeWakerWithoutDescriptors() {
    // One waker first: UBSan checks the type of a new object through a pipe the first time, and
    // without descriptors that check would fail before the eventfd does.
    {
        kv::MainThreadWaker warm([] {});
    }
    const rlimit none{0, 0};
    setrlimit(RLIMIT_NOFILE, &none);
    kv::MainThreadWaker waker([] {});
}

TEST(MainThreadWakerDeathTest, WithoutADescriptorTheProgramSaysWhyAndEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(makeWakerWithoutDescriptors(), "wakes the main thread: Too many open files");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
