// The driver package's errors passed on to the installer's standard error: never a wait for a
// reader that does not read, never the end of the installer when the reader has gone, and the
// flags of the shared description left as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>

#include "installer/error_pass_through.h"

namespace {

using namespace std::chrono_literals;

// Writes to `fd` until it is full; `fd` is made non-blocking for that only.
void fill(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ASSERT_EQ(::fcntl(fd, F_SETFL, flags | O_NONBLOCK), 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ASSERT_EQ(::fcntl(fd, F_SETFL, flags), 0);
}

// Passes `size` bytes to `target` on another thread; false when it did not return within a
// minute (it waits for a reader then: the fault). `reader` is then read empty, so that the
// waiting write goes on and the test ends with its failure.
bool passReturns(int target, int reader, std::size_t size) {
    auto passing = std::async(std::launch::async, [target, size] {
        ErrorPassThrough through(target);
        const std::string text(size, 'e');
        through.pass(text.data(), text.size());
    });
    if (passing.wait_for(1min) == std::future_status::ready)
        return true;
    char sink[65536];
    ::fcntl(reader, F_SETFL, O_NONBLOCK);
    while (passing.wait_for(0s) != std::future_status::ready) {
        while (::read(reader, sink, sizeof sink) > 0) {
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(ErrorPassThrough, AFullPipeThatNobodyReadsDropsTheRest) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    fill(ends[1]);
    EXPECT_TRUE(passReturns(ends[1], ends[0], 256 * 1024))
        << "the pass-through waited for the pipe's reader";
    EXPECT_EQ(::fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0) << "the shared description was changed";
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(ErrorPassThrough, APipeWithSpacePassesItOn) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        ErrorPassThrough through(ends[1]);
        through.pass("kv4720-udev-rule: why\n", 22);
    }
    char got[64] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 22);
    EXPECT_STREQ(got, "kv4720-udev-rule: why\n");
    ::close(ends[0]);
    ::close(ends[1]);
}

// The reader has gone: the write fails, and the installer is not ended by SIGPIPE, whose default
// ends a process, nor left with one pending.
TEST(ErrorPassThrough, AReaderThatHasGoneEndsNothing) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ErrorPassThrough through(ends[1]);
    ::close(ends[0]);
    const auto previous = std::signal(SIGPIPE, SIG_DFL);
    through.pass("lost\n", 5);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    std::signal(SIGPIPE, previous);
    ::close(ends[1]);
}

TEST(ErrorPassThrough, AFullSocketThatNobodyReadsDropsTheRest) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    fill(ends[1]);
    EXPECT_TRUE(passReturns(ends[1], ends[0], 256 * 1024));
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(ErrorPassThrough, ARegularFileGetsItAll) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string path = temp.filePath("errors.log").toStdString();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "before\n", 7), 7);
    {
        ErrorPassThrough through(fd);
        through.pass("after\n", 6);
    }
    ::close(fd);
    char got[64] = {};
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::read(in, got, sizeof got), 13);
    ::close(in);
    EXPECT_STREQ(got, "before\nafter\n");
}

}  // namespace
