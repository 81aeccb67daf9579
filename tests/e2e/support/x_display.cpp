#include "x_display.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <utility>

#include "poll_for.h"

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

}  // namespace

XDisplay::XDisplay(std::string xvfb, std::string xdotool) : xdotool_(std::move(xdotool)) {
    // -displayfd: the server takes the first free display and prints its number once it serves.
    // -noreset: else the server starts anew each time its last client leaves (every xdotool
    // call), and a client that comes meanwhile finds no display.
    SpawnOptions spawn;
    spawn.args = {std::move(xvfb), "-displayfd", "1",   "-screen", "0",
                  "1280x1024x24",  "-nolisten",  "tcp", "-noreset"};
    spawn.pipeStdout = true;
    spawn.stderrFile = "/dev/null";
    if (!server_.start(spawn))
        return;
    // Xvfb compiles its keymap and loads its fonts first: on a busy machine that takes long.
    const std::string number = server_.nextLine(Millis(60000));
    if (!number.empty())
        display_ = ":" + number;
}

XDisplay::~XDisplay() {
    server_.stop();
}

bool XDisplay::kill() {
    if (!server_.signal(SIGKILL) || !server_.waitExit(kStopLimit))
        return false;
    // A killed server leaves its lock and socket behind.
    const std::string number = display_.substr(1);
    std::error_code ignored;
    std::filesystem::remove("/tmp/.X" + number + "-lock", ignored);
    std::filesystem::remove("/tmp/.X11-unix/X" + number, ignored);
    return true;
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
    std::optional<std::string> id;
    const bool found = pollFor(
        [&] {
            id = xdotool({"search", "--onlyvisible", "--name", pattern});
            return id && !id->empty();
        },
        limit);
    return found ? id : std::nullopt;
}

bool XDisplay::focus(const std::string& id, Millis limit) const {
    return pollFor(
        [&] {
            xdotool({"windowfocus", id});
            return xdotool({"getwindowfocus"}) == id;
        },
        limit);
}

}  // namespace kv::e2e
