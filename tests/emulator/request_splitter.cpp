/*
 * Cuts an unframed serial byte stream into whole requests. feed appends new bytes to a buffer,
 * drops everything before the next start byte, reads the command, and uses skipStuffed to walk the
 * stuffed index and the command's payload. A complete frame is copied out and erased, a short one
 * waits in the buffer for more bytes, and one cut by a start byte is discarded up to that byte.
 */
#include "request_splitter.h"

#include <algorithm>

#include "wire.h"

namespace kv::emu {
namespace {

enum class Scan { Complete, NeedMore, Broken };

// Walks `count` stuffed bytes from `pos`. Broken leaves `pos` on the stray start byte.
Scan skipStuffed(std::span<const std::uint8_t> in, std::size_t& pos, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n) {
        if (pos >= in.size())
            return Scan::NeedMore;
        if (in[pos] == wire::kStart)
            return Scan::Broken;
        if (in[pos] == wire::kEscape) {
            if (pos + 1 >= in.size())
                return Scan::NeedMore;
            // An escape followed by a start byte leaves pos on the start byte, so the caller
            // resumes at that byte instead of past it.
            if (in[pos + 1] == wire::kStart) {
                ++pos;
                return Scan::Broken;
            }
            pos += 2;
        } else {
            ++pos;
        }
    }
    return Scan::Complete;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> RequestSplitter::feed(std::span<const std::uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    std::vector<std::vector<std::uint8_t>> requests;
    for (;;) {
        const auto start = std::find(buffer_.begin(), buffer_.end(), wire::kStart);
        buffer_.erase(buffer_.begin(), start);
        if (buffer_.size() <= wire::kCommandAt)
            break;
        const std::uint8_t command = buffer_[wire::kCommandAt];
        if (command == wire::kStart) {  // a lone start byte: resynchronise on the second one
            buffer_.erase(buffer_.begin());
            continue;
        }
        std::size_t pos = wire::kIndexAt;
        // The stuffed index counts as the first byte, so a command with a 64-byte payload walks 65
        // stuffed bytes.
        const Scan scan = skipStuffed(buffer_, pos, 1 + wire::requestPayloadLength(command));
        if (scan == Scan::NeedMore)
            break;
        if (scan == Scan::Broken) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pos));
            continue;
        }
        requests.emplace_back(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pos));
        buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pos));
    }
    return requests;
}

}  // namespace kv::emu
