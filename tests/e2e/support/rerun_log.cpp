#include "rerun_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace kv::e2e {

namespace {

// Tests of one run write beside each other: each line goes in one write to a file opened for
// appending, so lines never mix.
void note(const std::string& kind, const std::string& what, const std::string& why) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char when[32];
    std::tm local{};
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", localtime_r(&now, &local));
    std::string line = std::string(when) + ' ' + kind + ' ' + what + ": " + why;
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    line += '\n';
    const int fd = ::open(KV4720_RERUN_LOG, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace

void noteRowRunAgain(const std::string& row, int attempt, const std::string& why) {
    note("rerun", row + " attempt " + std::to_string(attempt), why);
}

void noteRecoveryAccepted(const std::string& test, const std::string& why, bool following) {
    note(following ? "following" : "accepted", test, why);
}

}  // namespace kv::e2e
