#include "x_display.h"

#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <utility>

extern char** environ;

namespace kv::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Ours, with DISPLAY set to `display`.
std::vector<std::string> environmentFor(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

// Polls `probe` every 50 ms until it gives a value or `limit` has passed.
template <class Probe>
auto pollFor(Probe probe, Millis limit) -> decltype(probe()) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (auto got = probe())
            return got;
        if (Clock::now() >= deadline)
            return probe();
        std::this_thread::sleep_for(Millis(50));
    }
}

}  // namespace

XDisplay::XDisplay(std::string xvfb, std::string xdotool) : xdotool_(std::move(xdotool)) {
    // -displayfd: the server takes the first free display and prints its number once it serves.
    // -noreset: else the server starts anew each time its last client leaves (every xdotool
    // call), and a client that comes meanwhile finds no display.
    SpawnOptions spawn;
    spawn.args = {std::move(xvfb), "-displayfd", "1", "-screen", "0", "1280x1024x24",
                  "-nolisten",     "tcp",        "-noreset"};
    spawn.pipeStdout = true;
    spawn.stderrFile = "/dev/null";
    if (!server_.start(spawn))
        return;
    const std::string number = server_.nextLine(Millis(20000));
    if (!number.empty())
        display_ = ":" + number;
}

XDisplay::~XDisplay() {
    server_.stop();
}

std::optional<std::string> XDisplay::xdotool(const std::vector<std::string>& args,
                                             Millis limit) const {
    if (!started())
        return std::nullopt;
    SpawnOptions spawn;
    spawn.args = {xdotool_};
    spawn.args.insert(spawn.args.end(), args.begin(), args.end());
    spawn.environment = environmentFor(display_);
    spawn.pipeStdout = true;
    spawn.stderrFile = "/dev/null";
    ChildProcess tool;
    if (!tool.start(spawn))
        return std::nullopt;
    const auto deadline = Clock::now() + limit;
    std::string first = tool.nextLine(limit);
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    const std::optional<int> status = tool.waitExit(left.count() > 0 ? left : Millis(0));
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return std::nullopt;
    return first;
}

std::optional<std::string> XDisplay::waitForWindow(const std::string& pattern, Millis limit) const {
    return pollFor(
        [&]() -> std::optional<std::string> {
            auto id = xdotool({"search", "--onlyvisible", "--name", pattern});
            if (id && id->empty())
                return std::nullopt;
            return id;
        },
        limit);
}

bool XDisplay::focus(const std::string& id, Millis limit) const {
    return pollFor(
               [&]() -> std::optional<bool> {
                   xdotool({"windowfocus", id});
                   if (xdotool({"getwindowfocus"}) == id)
                       return true;
                   return std::nullopt;
               },
               limit)
        .has_value();
}

}  // namespace kv::e2e
