// The FTDI chip over libftdi1. libftdi has no receive-queue count, so the status call drains the
// chip into a buffer of our own and reports its size; reads are served from that buffer first.
// The link's tests run it over a stand-in for libftdi1 (tests/libftdi_seam); keep it small.
#include "platform/core/device/ftd2xx_libftdi.h"

#include <ftdi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/core/device/ftd2xx_codes.h"

namespace kv {
namespace {

constexpr int kFtdiVendor = 0x0403;
constexpr std::array<int, 5> kFtdiProducts = {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};
// More than any reply; a flood beyond it stays in the chip.
constexpr std::size_t kDrainLimit = 64 * 1024;

class FtdiDevice final : public DeviceBackend {
  public:
    explicit FtdiDevice(ftdi_context* ctx) : ctx_(ctx) {}
    ~FtdiDevice() override {
        ftdi_usb_close(ctx_);
        ftdi_free(ctx_);
    }
    FtdiDevice(const FtdiDevice&) = delete;
    FtdiDevice& operator=(const FtdiDevice&) = delete;

    std::uint32_t reset() override {
        pending_.clear();
        return ftdi_usb_reset(ctx_) == 0 ? FT_OK : FT_IO_ERROR;
    }

    std::uint32_t setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        readTimeoutMs_ = readMs;
        // One USB transfer may take as long as the whole call is allowed to.
        ctx_->usb_read_timeout = static_cast<int>(std::max<std::uint32_t>(readMs, 1));
        ctx_->usb_write_timeout = static_cast<int>(std::max<std::uint32_t>(writeMs, 1));
        return FT_OK;
    }

    std::uint32_t purge(std::uint32_t mask) override {
        // Both flushes are control transfers: they fail once the device has gone.
        if ((mask & FT_PURGE_RX) != 0) {
            pending_.clear();
            if (ftdi_tciflush(ctx_) < 0) {
                return FT_IO_ERROR;
            }
        }
        if ((mask & FT_PURGE_TX) != 0 && ftdi_tcoflush(ctx_) < 0) {
            return FT_IO_ERROR;
        }
        return FT_OK;
    }

    std::uint32_t setLatencyTimer(std::uint8_t ms) override {
        return ftdi_set_latency_timer(ctx_, std::max<std::uint8_t>(ms, 1)) == 0 ? FT_OK
                                                                                : FT_IO_ERROR;
    }

    std::uint32_t write(const std::uint8_t* data, std::uint32_t length,
                        std::uint32_t* written) override {
        if (length == 0) {
            return FT_OK;
        }
        int n = ftdi_write_data(ctx_, data, static_cast<int>(length));
        if (n < 0) {
            return FT_IO_ERROR;
        }
        *written = static_cast<std::uint32_t>(n);
        return FT_OK;
    }

    std::uint32_t queueStatus(std::uint32_t* rxQueue) override {
        if (!drain()) {
            return FT_IO_ERROR;
        }
        *rxQueue = static_cast<std::uint32_t>(pending_.size());
        return FT_OK;
    }

    std::uint32_t read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* got) override {
        // Each empty transfer returns after the chip's latency time, so this loop polls.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs_);
        while (pending_.size() < length) {
            const std::size_t before = pending_.size();
            if (!drain()) {
                return FT_IO_ERROR;
            }
            if (pending_.size() == before && std::chrono::steady_clock::now() >= deadline) {
                break;
            }
        }
        const std::size_t n = std::min<std::size_t>(length, pending_.size());
        std::memcpy(buffer, pending_.data(), n);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        *got = static_cast<std::uint32_t>(n);
        return FT_OK;
    }

  private:
    // Moves what the chip holds into pending_; false on a USB error.
    bool drain() {
        std::array<unsigned char, 512> chunk{};
        while (pending_.size() < kDrainLimit) {
            int n = ftdi_read_data(ctx_, chunk.data(), static_cast<int>(chunk.size()));
            if (n < 0) {
                return false;
            }
            if (n == 0) {
                break;
            }
            pending_.insert(pending_.end(), chunk.begin(), chunk.begin() + n);
        }
        return true;
    }

    ftdi_context* ctx_;
    std::vector<std::uint8_t> pending_;
    std::uint32_t readTimeoutMs_ = 0;
};

}  // namespace

std::unique_ptr<DeviceBackend> openFtdiDevice() {
    ftdi_context* ctx = ftdi_new();
    if (ctx == nullptr) {
        return nullptr;
    }
    for (int product : kFtdiProducts) {
        if (ftdi_usb_open(ctx, kFtdiVendor, product) == 0) {
            return std::make_unique<FtdiDevice>(ctx);
        }
    }
    ftdi_free(ctx);
    return nullptr;
}

}  // namespace kv
