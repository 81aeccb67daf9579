// An X server of a test's own (Xvfb on a display number it picks itself) and xdotool, which
// finds windows on it by their title and types into them as a user would. The programs' paths
// are given, as the tests take them from the build.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim_process.h"

namespace kv::e2e {

class XDisplay {
  public:
    XDisplay(std::string xvfb, std::string xdotool);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // True once the server serves its display.
    bool started() const { return !display_.empty(); }
    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

    // Runs xdotool with `args` on this display: its first line of output, or none when it
    // failed or did not end within `limit`.
    std::optional<std::string> xdotool(const std::vector<std::string>& args,
                                       Millis limit = kLineLimit) const;
    // Polls until a shown window's title matches `pattern` (a regular expression): its id.
    std::optional<std::string> waitForWindow(const std::string& pattern,
                                             Millis limit = kLineLimit) const;
    // Gives window `id` the input focus and waits until it has it.
    bool focus(const std::string& id, Millis limit = kLineLimit) const;

    // Kills the server, as a display is lost: the connections of its clients break. True once
    // it has ended; its files in /tmp go with it.
    bool kill();

  private:
    std::string xdotool_;
    ChildProcess server_;
    std::string display_;
};

}  // namespace kv::e2e
