/*
 * Parses r4720-sim's --verbose trace into lines and frames: "@ MS" lines set a time that the next
 * "<-" or "->" line takes, only lines whose words are all hex bytes are kept, and frameOf splits a
 * line into command, index and an unstuffed payload. readTrace and its callers read the whole file
 * each time; TraceFollower instead remembers how many bytes it has consumed and parses only the
 * lines completed since, carrying a pending time across calls.
 */
#include "sim_trace.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

namespace kv::e2e {

namespace {

constexpr std::uint8_t kStart = 0xC0;
constexpr std::uint8_t kEscape = 0xB5;

// B5 00 stands for C0 and B5 01 for B5; any other escape is dropped and marks the frame.
TraceBytes unstuff(TraceBytes::const_iterator from, TraceBytes::const_iterator to, bool& ok) {
    TraceBytes out;
    ok = true;
    for (auto i = from; i != to; ++i) {
        if (*i != kEscape) {
            out.push_back(*i);
            continue;
        }
        // An escape as the last byte has no partner: it is dropped and the frame marked.
        if (++i == to) {
            ok = false;
            break;
        }
        if (*i == 0x00)
            out.push_back(kStart);
        else if (*i == 0x01)
            out.push_back(kEscape);
        else
            ok = false;
    }
    return out;
}

// Appends the trace lines of `text` (complete lines only) to `lines`; `at` carries the time of a
// line across calls.
void parseLines(const std::string& text, double& at, std::vector<TraceLine>& lines) {
    std::istringstream all(text);
    for (std::string line; std::getline(all, line);) {
        std::istringstream words(line);
        std::string arrow;
        if (!(words >> arrow))
            continue;
        if (arrow == "@") {
            // An unreadable time leaves the next line's time unknown.
            if (!(words >> at))
                at = -1;
            continue;
        }
        if (arrow != "<-" && arrow != "->")
            continue;
        TraceLine entry;
        entry.request = arrow == "<-";
        // A time belongs to one line only; a following line without its own "@" gets -1.
        entry.atMs = std::exchange(at, -1);
        bool hex = true;
        for (std::string word; hex && words >> word;) {
            unsigned value = 0;
            const auto [end, error] =
                std::from_chars(word.data(), word.data() + word.size(), value, 16);
            // A word that is not hex or is above FF, such as "1FF" (511), discards the whole line.
            hex = error == std::errc() && end == word.data() + word.size() && value <= 0xFF;
            entry.bytes.push_back(std::uint8_t(value));
        }
        if (hex)
            lines.push_back(std::move(entry));
    }
}

}  // namespace

std::optional<TraceFrame> frameOf(const TraceBytes& b, bool request, double atMs) {
    // Fewer than three bytes, or no start byte: no frame.
    if (b.size() < 3 || b[0] != kStart)
        return std::nullopt;
    TraceFrame frame;
    frame.request = request;
    frame.command = b[1];
    frame.index = b[2];
    frame.payload = unstuff(b.begin() + 3, b.end(), frame.wellStuffed);
    frame.atMs = atMs;
    return frame;
}

namespace {

std::optional<TraceFrame> frameOf(const TraceLine& line) {
    return kv::e2e::frameOf(line.bytes, line.request, line.atMs);
}

}  // namespace

std::vector<TraceLine> readTrace(const std::string& path) {
    std::ifstream in(path);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::size_t lastEnd = text.find_last_of('\n');
    // A trailing partial line is cut: "<- C0 05 00\n<- C0" keeps only the first line.
    text.erase(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    std::vector<TraceLine> lines;
    double at = -1;
    parseLines(text, at, lines);
    return lines;
}

std::vector<TraceBytes> requestsIn(const std::string& path) {
    std::vector<TraceBytes> requests;
    for (TraceLine& line : readTrace(path))
        if (line.request)
            requests.push_back(std::move(line.bytes));
    return requests;
}

std::vector<TraceFrame> framesIn(const std::string& path) {
    std::vector<TraceFrame> frames;
    for (const TraceLine& line : readTrace(path))
        if (auto frame = frameOf(line))
            frames.push_back(std::move(*frame));
    return frames;
}

const std::vector<TraceFrame>& TraceFollower::update() {
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return frames_;
    // Resumes where the last complete line ended, so a partial line is read again next time.
    in.seekg(std::streamoff(taken_));
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::size_t lastEnd = text.find_last_of('\n');
    // No new complete line: nothing is consumed.
    if (lastEnd == std::string::npos)
        return frames_;
    text.erase(lastEnd + 1);
    // taken_ counts raw file bytes; binary mode keeps that equal to the seek offset.
    taken_ += text.size();
    std::vector<TraceLine> lines;
    parseLines(text, at_, lines);
    for (const TraceLine& line : lines)
        if (auto frame = frameOf(line); frame && (!keep_ || keep_(*frame)))
            frames_.push_back(std::move(*frame));
    return frames_;
}

}  // namespace kv::e2e
