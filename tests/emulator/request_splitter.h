// Splits the byte stream of a serial line into requests, by the length each command has: a
// driver write is one request, but a tty delivers bytes with no boundaries.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kv::emu {

class RequestSplitter {
  public:
    // Adds received bytes; returns the requests they complete, in order. Bytes before a start
    // byte are skipped; a frame cut by a new start byte is dropped (the unit never saw it whole).
    std::vector<std::vector<std::uint8_t>> feed(std::span<const std::uint8_t> bytes);
    // Bytes held for a request not yet complete.
    std::size_t pending() const { return buffer_.size(); }

  private:
    std::vector<std::uint8_t> buffer_;
};

}  // namespace kv::emu
