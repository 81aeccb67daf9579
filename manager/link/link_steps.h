// Small pieces shared by the link's steps.
#pragma once

#include "data/dati.h"

namespace link_steps {

// Waits of the machine, in milliseconds: fixed sleeps, not waits for data.
constexpr int kStatusReplyWaitMs = 100;  // status page, player block, page write
constexpr int kAfterStatusReplyMs = 2;
constexpr int kAfterWriteReplyMs = 100;
constexpr int kBlockReplyWaitMs = 60;  // configuration block
constexpr int kAfterBlockWriteMs = 5;
constexpr int kAfterBlockReadMs = 2;
constexpr int kIdentifyReplyWaitMs = 500;
constexpr int kAfterPlayerIdentifiedMs = 100;
constexpr int kPlayerWriteReplyWaitMs = 500;
constexpr int kLegalTableReplyWaitMs = 1000;

constexpr int kMaxRefusals = 3;
constexpr int kPageSize = 64;
constexpr int kLegalTablePayload = 256;

inline void progressPlusOne() {
    UsbProgress = (UsbProgress + 1) & 15;
}

// The master flags byte of MasterStatus (address in bits 0 to 2, chime in bit 7) as last read.
inline int masterFlagsAsLastRead() {
    std::lock_guard lock(StatusImageMutex);
    return MasterStatus.bytes[MasterOffset::masterFlags];
}

}  // namespace link_steps
