// Device access of the link: one driver write per request, one driver read per reply.
#include "link/usb_io.h"

#include <array>
#include <optional>

#include "link/usb_frame.h"

std::atomic<FT_HANDLE> UsbHandle{0};
std::uint32_t UsbReadTimeout = 300;
std::uint32_t UsbWriteTimeout = 300;

namespace {

constexpr std::uint32_t kLinkTimeoutMs = 300;
constexpr std::uint8_t kLinkLatencyMs = 1;

// Bytes L·index to L·index + L - 1 of `image`, or nothing when they are not all inside it.
template <typename Byte>
std::optional<std::span<Byte>> payloadRange(std::span<Byte> image, int length, int index) {
    if (length < 0 || index < 0) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::size_t>(length) * static_cast<std::size_t>(index);
    if (offset > image.size() || image.size() - offset < static_cast<std::size_t>(length)) {
        return std::nullopt;
    }
    return image.subspan(offset, static_cast<std::size_t>(length));
}

}  // namespace

OpenResult openUsb() {
    FT_HANDLE handle = 0;
    if (FT_Open(0, &handle) != FT_OK) {
        return OpenResult::Failed;
    }
    UsbHandle = handle;
    UsbReadTimeout = kLinkTimeoutMs;
    UsbWriteTimeout = kLinkTimeoutMs;
    if (FT_ResetDevice(handle) != FT_OK) {
        FT_Close(handle);
        UsbHandle = 0;
        return OpenResult::Failed;
    }
    // The unit is used as the driver leaves it after the reset; these results are not tested.
    FT_SetTimeouts(handle, UsbReadTimeout, UsbWriteTimeout);
    FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX);
    FT_SetLatencyTimer(handle, kLinkLatencyMs);
    return OpenResult::Opened;
}

WriteResult scriviUsb(int length, std::span<const std::uint8_t> image, std::uint8_t command,
                      int index) {
    std::span<const std::uint8_t> payload;
    if (!image.empty() && length > 0) {
        auto range = payloadRange(image, length, index);
        if (!range) {
            return WriteResult::DriverError;  // a caller's fault: never read outside the image
        }
        payload = *range;
    }
    UsbFrame frame;
    if (!buildUsbRequest(frame, command, static_cast<std::uint8_t>(index), payload)) {
        return WriteResult::DriverError;
    }
    std::uint32_t written = 0;
    if (FT_Write(UsbHandle, frame.bytes.data(), static_cast<std::uint32_t>(frame.length),
                 &written) != FT_OK) {
        return WriteResult::DriverError;
    }
    return written < frame.length ? WriteResult::ShortWrite : WriteResult::Sent;
}

ReadResult leggiUsb(int length, std::span<std::uint8_t> image, std::uint8_t command, int index) {
    std::optional<std::span<std::uint8_t>> destination;
    if (length < 0) {
        return ReadResult::DriverError;
    }
    if (!image.empty()) {
        destination = payloadRange(image, length, index);
        if (!destination) {
            return ReadResult::DriverError;  // a caller's fault: never write outside the image
        }
    }
    const FT_HANDLE handle = UsbHandle;
    std::uint32_t queued = 0;
    std::uint32_t txQueued = 0;
    std::uint32_t events = 0;
    if (FT_GetStatus(handle, &queued, &txQueued, &events) != FT_OK) {
        return ReadResult::DriverError;
    }
    if (queued == 0) {
        return ReadResult::NothingReceived;
    }
    // More than the largest valid reply stays queued, unread; so does anything the read buffer
    // cannot hold.
    const std::uint64_t largestReply = 2 * static_cast<std::uint64_t>(length) + 4;
    if (queued > largestReply || queued > kUsbFrameBufferSize) {
        return ReadResult::DriverError;
    }
    std::array<std::uint8_t, kUsbFrameBufferSize> buffer{};
    std::uint32_t got = 0;
    if (FT_Read(handle, buffer.data(), queued, &got) != FT_OK) {
        return ReadResult::DriverError;
    }
    if (got < queued) {
        return ReadResult::ShortRead;
    }
    return decodeUsbReply(std::span(buffer).first(queued), command,
                          static_cast<std::uint8_t>(index), static_cast<std::size_t>(length),
                          destination);
}
