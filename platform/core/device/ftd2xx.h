// The FTDI driver calls the link relies on, with their names and meanings: every call returns 0
// on success. Written from what the link expects of the driver; the device behind a handle is
// one of the backends of device_backend.h, chosen when the device is opened.
#pragma once

#include <cstdint>

#include "platform/core/device/ftd2xx_codes.h"

using FT_HANDLE = std::uint32_t;  // 0 is never a valid handle

// Opens device number `deviceNumber` (0: the first device) and stores its handle.
FT_STATUS FT_Open(int deviceNumber, FT_HANDLE* handle);
FT_STATUS FT_ResetDevice(FT_HANDLE handle);
// Read and write time-outs in milliseconds.
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, std::uint32_t readTimeout, std::uint32_t writeTimeout);
// Empties the receive queue (mask bit FT_PURGE_RX) and/or the transmit queue (FT_PURGE_TX). Fails
// once the device has gone, which makes it the presence test.
FT_STATUS FT_Purge(FT_HANDLE handle, std::uint32_t mask);
FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, std::uint8_t milliseconds);
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, std::uint32_t length,
                   std::uint32_t* written);
// Bytes waiting in the receive queue; the transmit count and event status are reported as 0.
FT_STATUS FT_GetStatus(FT_HANDLE handle, std::uint32_t* rxQueue, std::uint32_t* txQueue,
                       std::uint32_t* eventStatus);
// Reads up to `length` bytes; reading no more than what is queued does not wait.
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, std::uint32_t length, std::uint32_t* read);
// Releases the handle; its result is never tested by the link.
FT_STATUS FT_Close(FT_HANDLE handle);
