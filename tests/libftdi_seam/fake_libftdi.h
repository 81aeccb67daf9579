// A stand-in for libftdi1, linked into a test build of the libftdi backend in place of the real
// library: the libftdi calls that backend makes, over the emulator's in-process device. Tests
// choose the chip's product id, how many bytes one USB read gives at most, and when the chip
// goes away; after that every call fails as libftdi's do once the device has gone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "emulator.h"

namespace kv::fakeftdi {

// What the backend asked of the library, for the tests to check.
struct Calls {
    int contexts = 0;  // ftdi_new minus ftdi_free: contexts not yet freed
    int opens = 0;     // successful ftdi_usb_open
    int closes = 0;
    int resets = 0;
    int rxFlushes = 0;
    int txFlushes = 0;
    int reads = 0;  // ftdi_read_data calls that gave bytes
    int latencyMs = -1;
    int readTimeoutMs = -1;  // the context's fields as the backend left them at its last read
    int writeTimeoutMs = -1;
};

// Plugs the chip in with `unit` behind it (product id 0x6001 unless told otherwise). The
// FT_Open test hook stays empty, so FT_Open takes its default road to libftdi.
void attach(emu::Unit& unit, int productId = 0x6001);
// Unplugs the chip and forgets the unit; the counts start again.
void detach();

void plug();
void unplug();
// The most bytes one ftdi_read_data gives; 0: as many as asked for.
void setReadChunk(std::size_t bytes);
// The chip goes away once `bytes` more bytes have been read from it: the read that reaches the
// count gives the bytes up to it, the next call fails.
void unplugAfterReading(std::size_t bytes);
// The next ftdi_usb_reset fails (the chip stays plugged in).
void failNextReset();

Calls calls();

}  // namespace kv::fakeftdi
