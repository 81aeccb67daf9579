#include "rerun_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace kv::e2e {

// Tests of one run write beside each other: each line goes in one write to a file opened for
// appending, so lines never mix.
void noteIn(const std::string& logPath, const std::string& kind, const std::string& what,
            const std::string& why) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char when[32];
    std::tm local{};
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", localtime_r(&now, &local));
    std::string line = std::string(when) + ' ' + kind + ' ' + what + ": " + why;
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    line += '\n';
    const auto failed = [&](const char* call, int error) {
        ADD_FAILURE() << "the note \"" << line.substr(0, line.size() - 1)
                      << "\" could not be written to " << logPath << " (" << call << ": "
                      << std::strerror(error) << ")";
    };
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return failed("open", errno);
    const ssize_t n = ::write(fd, line.data(), line.size());
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (n < 0)
        failed("write", writeError);
    else if (std::size_t(n) != line.size())
        failed("write", EIO);  // a part of the line: the summary cannot read it
    else if (!closed)
        failed("close", closeError);
}

void noteRowRunAgain(const std::string& row, int attempt, const std::string& why) {
    noteIn(KV4720_RERUN_LOG, "rerun", row + " attempt " + std::to_string(attempt), why);
}

void noteRecoveryAccepted(const std::string& test, const std::string& why, bool following) {
    noteIn(KV4720_RERUN_LOG, following ? "following" : "accepted", test, why);
}

}  // namespace kv::e2e
