// Signals handed to the main thread as their numbers on a socket. The handler runs between any
// call and the interrupted thread's look at errno, and nobody may read the socket for a while:
// it leaves errno as it was and never blocks, even on a full socket.
#include "platform/core/signal_socket.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

namespace signal_socket = kv::signal_socket;

int drain() {
    int read = 0;
    while (signal_socket::next() != 0)
        ++read;
    return read;
}

TEST(SignalSocket, EachSignalIsReadAsItsNumberInTheOrderTheyCame) {
    ASSERT_TRUE(signal_socket::install({SIGUSR1, SIGUSR2}));
    drain();
    ASSERT_EQ(::raise(SIGUSR2), 0);
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_EQ(signal_socket::next(), SIGUSR2);
    EXPECT_EQ(signal_socket::next(), SIGUSR1);
    EXPECT_EQ(signal_socket::next(), 0);
}

// nohup starts a program with SIGHUP ignored so that it outlives its terminal: that stays so.
TEST(SignalSocket, ASignalIgnoredBeforeStaysIgnored) {
    std::signal(SIGUSR2, SIG_IGN);
    ASSERT_TRUE(signal_socket::install({SIGUSR1, SIGUSR2}));
    drain();
    ASSERT_EQ(::raise(SIGUSR2), 0);
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_EQ(signal_socket::next(), SIGUSR1);
    EXPECT_EQ(signal_socket::next(), 0);
}

TEST(SignalSocket, TheHandlerNeitherBlocksNorChangesErrnoWhenTheSocketIsFull) {
    ASSERT_TRUE(signal_socket::install({SIGUSR1}));
    drain();
    // A child raises far more signals than the socket holds, none read meanwhile: a handler
    // that blocked on the full socket would hold it for ever, so the wait for it is bounded.
    constexpr int kRaised = 20000;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < kRaised; ++i) {
            errno = EDOM;
            if (::raise(SIGUSR1) != 0 || errno != EDOM)
                ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    pid_t ended = 0;
    for (const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         ended == 0 && std::chrono::steady_clock::now() < limit;) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the handler blocked on the full socket";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a signal changed errno";
    // The child's signals are in the socket the two share: it did fill up.
    EXPECT_LT(drain(), kRaised);
}

}  // namespace
