// The message player's loop: block writes (states 10/11), block reads (12/13) with the player
// dispatch, and the summer-time table (14/15), sent to the player only.
#include <array>

#include "data/dati.h"
#include "link/link_steps.h"
#include "link/thread_usb.h"
#include "link/usb_frame.h"
#include "link/usb_io.h"
#include "link/usb_state.h"

using namespace link_steps;

int TThreadUsb::scaricaPlayer() {
    if (UsbStep % 2 == 0) {
        std::array<std::uint8_t, sizeof(PlayerStatus.bytes)> block;
        {
            std::lock_guard lock(StatusImageMutex);
            block = PlayerStatus.bytes;
        }
        if (scriviUsb(kPageSize, block, CMD_WRITE_BLOCK, 0) != 0) {
            return 0;
        }
        UsbStep = 11;
        sleepMs(kPlayerWriteReplyWaitMs);
        return 1;
    }
    return takePlayerAck(CMD_WRITE_BLOCK, 10, reqPlayerWrite);
}

int TThreadUsb::leggiPlayer() {
    if (UsbStep % 2 == 0) {
        if (scriviUsb(0, {}, CMD_READ_BLOCK, 0) != 0) {
            return 0;
        }
        UsbStep = 13;
        sleepMs(kStatusReplyWaitMs);
        return 1;
    }
    int result;
    {
        std::lock_guard lock(StatusImageMutex);
        result = takeReply(kPageSize, PlayerStatus.bytes, CMD_READ_BLOCK, 0);
    }
    if (result == kReplyRefused) {
        return refused(12);
    }
    if (result != kReplyGood) {
        return 0;
    }
    UsbRetries = 0;
    Synchronize(&TThreadUsb::syncPlayerStatus);
    playerDispatch();
    progressPlusOne();
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterStatusReplyMs);
    return 1;
}

void TThreadUsb::playerDispatch() {
    if (reqPlayerWrite) {
        UsbStep = 10;
        UsbOperation = 6;
    } else if (reqLegalTableSend) {
        UsbStep = 14;
        UsbOperation = 8;
    } else {
        UsbStep = 12;
    }
}

int TThreadUsb::scaricaLegal() {
    if (UsbStep % 2 == 0) {
        // LegalTable changes only on the main thread while the worker waits in a refresh.
        if (scriviUsb(kLegalTablePayload, LegalTable, CMD_WRITE_LARGE, 0) != 0) {
            return 0;
        }
        UsbStep = 15;
        sleepMs(kLegalTableReplyWaitMs);
        return 1;
    }
    return takePlayerAck(CMD_WRITE_LARGE, 14, reqLegalTableSend);
}

int TThreadUsb::takePlayerAck(std::uint8_t command, int sendState, std::atomic<int>& request) {
    const int result = takeReply(0, {}, command, 0);
    if (result == kReplyRefused) {
        return refused(sendState);
    }
    if (result != kReplyGood) {
        return 0;
    }
    UsbRetries = 0;
    request = 0;
    UsbOperation = 7;
    UsbStep = 12;
    progressPlusOne();
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterWriteReplyMs);
    return 1;
}
