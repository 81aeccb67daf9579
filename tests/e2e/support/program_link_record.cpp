/*
 * Reads the link record the program writes into the same waits, writes and purges a test keeps of
 * its own link. The file is split at each newline, and any text after the last one is dropped.
 * Each complete line is parsed by its first word, and one line that fails to parse makes the whole
 * read fail.
 */
#include "program_link_record.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace kv::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Record times are nanoseconds since steady_clock's epoch, so they compare directly with the
// test's own time points.
Clock::time_point moment(long long nanoseconds) {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds)));
}

// Two hex digits make each byte. An odd length gives none, and so does a pair that stoi rejects or
// only partly reads (for "5z", used is 1).
std::optional<std::vector<std::uint8_t>> hexBytes(const std::string& hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        std::size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(hex.substr(i, 2), &used, 16);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (used != 2)
            return std::nullopt;
        bytes.push_back(std::uint8_t(value));
    }
    return bytes;
}

// One line into `records`; false when it is none of the record's.
bool take(const std::string& line, LinkRecords& records) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    long long at = 0;
    if (kind == "wait") {
        std::string what;
        int state = -1;
        int ms = -1;
        in >> what >> state >> ms >> at;
        // A state outside 0 to 15 is not cast to LinkState, so the line is rejected.
        if (!in || (what != "sleep" && what != "detection") || state < 0 || state > 15 || ms < 0)
            return false;
        records.waits.push_back(
            {what == "sleep" ? link_waits::WaitKind::Sleep : link_waits::WaitKind::Detection,
             static_cast<LinkState>(state), ms, moment(at)});
    } else if (kind == "write") {
        std::string hex;
        in >> at >> hex;
        const auto bytes = hexBytes(hex);
        if (!in || !bytes || bytes->empty())
            return false;
        records.writes.push_back({*bytes, moment(at)});
    } else if (kind == "purge") {
        in >> at;
        if (!in)
            return false;
        records.purges.push_back(moment(at));
    } else {
        return false;
    }
    std::string rest;
    // A line with a token after its last field does not count as a record line.
    return !(in >> rest);
}

}  // namespace

std::optional<LinkRecords> readProgramLinkRecord(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    LinkRecords records;
    // Only lines ending in a newline are read. With "purge 5\npur", one purge is kept and the
    // partly written "pur" is skipped.
    for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
         from = end + 1)
        if (!take(text.substr(from, end - from), records))
            return std::nullopt;
    return records;
}

}  // namespace kv::e2e
