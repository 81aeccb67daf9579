// libftdi1's calls as the libftdi backend makes them, served by the emulator's in-process device.
// Results follow libftdi's: 0 or a count on success; once the chip has gone, reads and writes give
// libusb's "no device", flushes and the reset their "device unavailable" codes, and an open finds
// no device.
#include "fake_libftdi.h"

#include <ftdi.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/device/device_backend.h"
#include "platform/core/device/ftd2xx.h"

namespace {

// ftdi_usb_open finds the chip only for this vendor and the product id given to attach.
constexpr int kFtdiVendor = 0x0403;
constexpr int kNoDevice = -4;          // LIBUSB_ERROR_NO_DEVICE, from a bulk transfer
constexpr int kOpenNotFound = -3;      // ftdi_usb_open: no such device
constexpr int kFlushUnavailable = -2;  // ftdi_tciflush, ftdi_tcoflush, ftdi_usb_reset
// Returned once after failNextReset.
constexpr int kResetFailed = -1;
// For a latency of 0.
constexpr int kLatencyRange = -1;
// When the context is not open or the device refuses the latency.
constexpr int kLatencyUnavailable = -3;
// ftdi_new sets both timeouts to this; each read records their current values in calls.
constexpr int kLibftdiDefaultTimeoutMs = 5000;

// One process-wide chip; every function below locks its mutex before touching any field, so the
// backend's threads and the test may call in at the same time.
struct Chip {
    std::mutex mutex;
    std::unique_ptr<kv::emu::InProcessDevice> device;
    int productId = 0;
    // 0 puts no limit beyond the requested size and the bytes queued.
    std::size_t readChunk = 0;
    // Empty: the chip is never unplugged by reading; otherwise the bytes still to read, lowered by
    // each read.
    std::optional<std::size_t> bytesUntilUnplug;
    bool failReset = false;
    kv::fakeftdi::Calls calls;
    // The open handle of each context; a context without one is not open.
    std::map<ftdi_context*, std::unique_ptr<kv::DeviceBackend>> handles;
};

// A function-local static, built on first call with thread-safe initialisation, and shared by
// every context.
Chip& chip() {
    static Chip instance;
    return instance;
}

// Null when the context was never opened, was closed or freed, or lost its handle to detach; each
// caller turns that into its own error code.
kv::DeviceBackend* handleOf(Chip& c, ftdi_context* ctx) {
    auto it = c.handles.find(ctx);
    return it == c.handles.end() ? nullptr : it->second.get();
}

}  // namespace

namespace kv::fakeftdi {

// Replaces any earlier device and clears the read limit, pending unplug, reset failure and counts.
void attach(emu::Unit& unit, int productId) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    c.device = std::make_unique<emu::InProcessDevice>(unit, true);
    // InProcessDevice plugs itself into FT_Open's test hook; here the road goes through libftdi.
    kv::setDeviceOpener({});
    c.productId = productId;
    c.readChunk = 0;
    c.bytesUntilUnplug.reset();
    c.failReset = false;
    c.calls = {};
}

// Dropping every handle leaves each context not open, so its later calls fail; these drops are not
// counted as closes.
void detach() {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    c.device.reset();
    c.handles.clear();
}

// Does nothing before attach or after detach.
void plug() {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    if (c.device)
        c.device->plug();
}

void unplug() {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    if (c.device)
        c.device->unplug();
}

void setReadChunk(std::size_t bytes) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    c.readChunk = bytes;
}

void unplugAfterReading(std::size_t bytes) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    c.bytesUntilUnplug = bytes;
}

void failNextReset() {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    c.failReset = true;
}

Calls calls() {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    return c.calls;
}

}  // namespace kv::fakeftdi

extern "C" {

// A zero-initialised context, counted in contexts until ftdi_free.
ftdi_context* ftdi_new(void) {
    auto* ctx = new ftdi_context{};
    ctx->usb_read_timeout = kLibftdiDefaultTimeoutMs;
    ctx->usb_write_timeout = kLibftdiDefaultTimeoutMs;
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    ++c.calls.contexts;
    return ctx;
}

// A null context is ignored and leaves the count alone; an open context's handle is dropped
// without counting a close.
void ftdi_free(ftdi_context* ctx) {
    if (ctx == nullptr)
        return;
    Chip& c = chip();
    {
        std::lock_guard lock(c.mutex);
        c.handles.erase(ctx);
        --c.calls.contexts;
    }
    delete ctx;
}

int ftdi_usb_open(ftdi_context* ctx, int vendor, int product) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    // Fails with the not-found code for a null context, no attached chip, or another vendor or
    // product.
    if (ctx == nullptr || !c.device || vendor != kFtdiVendor || product != c.productId)
        return kOpenNotFound;
    std::unique_ptr<kv::DeviceBackend> handle = c.device->open();
    if (!handle)
        return kOpenNotFound;  // unplugged
    // Opening an already open context replaces its handle, destroying the old one.
    c.handles[ctx] = std::move(handle);
    ++c.calls.opens;
    return 0;
}

int ftdi_usb_close(ftdi_context* ctx) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    // Closing a context that is not open still gives 0, but is not counted.
    if (c.handles.erase(ctx) != 0)
        ++c.calls.closes;
    return 0;
}

int ftdi_usb_reset(ftdi_context* ctx) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    kv::DeviceBackend* h = handleOf(c, ctx);
    // setTimeouts(0, 0) serves only to learn whether the chip still answers.
    if (h == nullptr || h->setTimeouts(0, 0) != FT_OK)  // the presence test alone
        return kFlushUnavailable;
    // The one-shot failure is used up only by a reset on an open, present chip.
    if (c.failReset) {
        c.failReset = false;
        return kResetFailed;
    }
    // The chip's reset empties its buffers.
    if (h->reset() != FT_OK)
        return kFlushUnavailable;
    ++c.calls.resets;
    return 0;
}

int ftdi_tciflush(ftdi_context* ctx) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    kv::DeviceBackend* h = handleOf(c, ctx);
    if (h == nullptr || h->purge(FT_PURGE_RX) != FT_OK)
        return kFlushUnavailable;
    ++c.calls.rxFlushes;
    return 0;
}

int ftdi_tcoflush(ftdi_context* ctx) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    kv::DeviceBackend* h = handleOf(c, ctx);
    if (h == nullptr || h->purge(FT_PURGE_TX) != FT_OK)
        return kFlushUnavailable;
    ++c.calls.txFlushes;
    return 0;
}

int ftdi_set_latency_timer(ftdi_context* ctx, unsigned char latency) {
    // Checked before the lock and before the open test, so 0 gives the range error even on an
    // unopened context; an unsigned char caps the value at 255.
    if (latency < 1)
        return kLatencyRange;
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    kv::DeviceBackend* h = handleOf(c, ctx);
    if (h == nullptr || h->setLatencyTimer(latency) != FT_OK)
        return kLatencyUnavailable;
    // Keeps the last latency that was set successfully.
    c.calls.latencyMs = latency;
    return 0;
}

int ftdi_write_data(ftdi_context* ctx, const unsigned char* buf, int size) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    kv::DeviceBackend* h = handleOf(c, ctx);
    std::uint32_t written = 0;
    // A negative size or any device failure gives libusb's no-device code; success returns the
    // count written.
    if (h == nullptr || size < 0 || h->write(buf, std::uint32_t(size), &written) != FT_OK)
        return kNoDevice;
    return int(written);
}

int ftdi_read_data(ftdi_context* ctx, unsigned char* buf, int size) {
    Chip& c = chip();
    std::lock_guard lock(c.mutex);
    kv::DeviceBackend* h = handleOf(c, ctx);
    if (h == nullptr || size < 0)
        return kNoDevice;
    // Recorded after the open test but before any byte moves, so a read that gives nothing still
    // records them.
    c.calls.readTimeoutMs = ctx->usb_read_timeout;
    c.calls.writeTimeoutMs = ctx->usb_write_timeout;
    // The read after the one that brought the count to zero unplugs the chip and clears the count,
    // then queries a chip that has gone.
    if (c.bytesUntilUnplug == std::size_t{0} && c.device) {
        c.device->unplug();
        c.bytesUntilUnplug.reset();
    }
    std::uint32_t queued = 0;
    if (h->queueStatus(&queued) != FT_OK)
        return kNoDevice;
    // For example, unplugAfterReading(10) with 16 bytes queued and 64 asked: n = min(64, 16) = 16,
    // then 10; the count falls to 0. With readChunk 4 the reads give 4, 4, 2.
    std::size_t n = std::min<std::size_t>(std::size_t(size), queued);
    if (c.readChunk != 0)
        n = std::min(n, c.readChunk);
    if (c.bytesUntilUnplug)
        n = std::min(n, *c.bytesUntilUnplug);
    std::uint32_t got = 0;
    // With nothing to give, such as an empty queue, the device is not read and 0 is returned.
    if (n != 0 && h->read(buf, std::uint32_t(n), &got) != FT_OK)
        return kNoDevice;
    if (c.bytesUntilUnplug)
        *c.bytesUntilUnplug -= got;
    // Counts only reads that gave at least one byte.
    c.calls.reads += got != 0;
    return int(got);
}

}  // extern "C"
