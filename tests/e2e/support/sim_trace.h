// The request trace r4720-sim writes with --verbose: one line per request it received
// ("<- C0 01 00") and one per reply it sent ("-> C0 01 00 ..."), bytes as they went over the line,
// each after a line "@ MS" with the time it was taken or, for a reply, when it reached the
// client's queue.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv::e2e {

using TraceBytes = std::vector<std::uint8_t>;

struct TraceLine {
    bool request = false;  // "<-"; else "->", a reply
    TraceBytes bytes;
    double atMs = -1;  // CLOCK_MONOTONIC in milliseconds (std::chrono::steady_clock); -1 unknown
};

// One frame of the trace: start byte, command, index, then the payload unstuffed.
struct TraceFrame {
    bool request = false;
    int command = -1;
    int index = -1;
    TraceBytes payload;
    bool wellStuffed = true;  // false: an escape byte the payload does not allow was dropped
    double atMs = -1;
};

// The frame that `bytes` make (start byte, command, index, payload), or none.
std::optional<TraceFrame> frameOf(const TraceBytes& bytes, bool request, double atMs);

// The complete lines of the trace so far (a line still being written is left out).
std::vector<TraceLine> readTrace(const std::string& path);
// The requests received so far, as sent.
std::vector<TraceBytes> requestsIn(const std::string& path);
// Requests and replies so far that begin with a start byte and hold command and index.
std::vector<TraceFrame> framesIn(const std::string& path);

// The frames of a trace that grows while it is followed: each update reads only the lines
// completed since the one before, so a long trace is not read again and again.
class TraceFollower {
  public:
    // `keep`: the frames to hold (all when empty); a long run holds only those it needs.
    explicit TraceFollower(std::string path, std::function<bool(const TraceFrame&)> keep = {})
        : path_(std::move(path)), keep_(std::move(keep)) {}
    const std::vector<TraceFrame>& update();
    const std::vector<TraceFrame>& frames() const { return frames_; }

  private:
    std::string path_;
    std::function<bool(const TraceFrame&)> keep_;
    std::size_t taken_ = 0;  // bytes read, up to the end of the last complete line
    double at_ = -1;
    std::vector<TraceFrame> frames_;
};

}  // namespace kv::e2e
