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

// The send half copies the player block under StatusImageMutex and writes that copy. The reply
// half goes to takePlayerAck, which clears reqPlayerWrite only on a good acknowledgement.
TThreadUsb::StepResult TThreadUsb::scaricaPlayer() {
    if (isSendState(UsbStep)) {
        std::array<std::uint8_t, sizeof(PlayerStatus.bytes)> block;
        {
            std::lock_guard lock(StatusImageMutex);
            block = PlayerStatus.bytes;
        }
        if (scriviUsb(kPageSize, block, CMD_WRITE_BLOCK, 0) != WriteResult::Sent) {
            return StepResult::Failed;
        }
        UsbStep = LinkState::WritePlayerBlockReply;
        sleepMs(kPlayerWriteReplyWaitMs);
        return StepResult::GoOn;
    }
    return takePlayerAck(CMD_WRITE_BLOCK, LinkState::WritePlayerBlock, reqPlayerWrite);
}

TThreadUsb::StepResult TThreadUsb::leggiPlayer() {
    if (isSendState(UsbStep)) {
        if (scriviUsb(0, {}, CMD_READ_BLOCK, 0) != WriteResult::Sent) {
            return StepResult::Failed;
        }
        UsbStep = LinkState::ReadPlayerBlockReply;
        sleepMs(kStatusReplyWaitMs);
        return StepResult::GoOn;
    }
    // The reply is read straight into PlayerStatus with StatusImageMutex held, so the main thread
    // never sees a half-filled block.
    ReadResult result;
    {
        std::lock_guard lock(StatusImageMutex);
        result = takeReply(kPageSize, PlayerStatus.bytes, CMD_READ_BLOCK, 0);
    }
    if (result == ReadResult::Refused) {
        return refused(LinkState::ReadPlayerBlock);
    }
    if (result != ReadResult::Good) {
        return StepResult::Failed;
    }
    UsbRetries = 0;
    Synchronize(&TThreadUsb::syncPlayerStatus);
    // playerDispatch picks the next state; progressPlusOne then steps the progress counter by one
    // and wraps it at 16, so 15 becomes 0.
    playerDispatch();
    progressPlusOne();
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterStatusReplyMs);
    return StepResult::GoOn;
}

// A pending player write comes before a table send. The table goes out only when beginTransfer
// allows it; otherwise the loop returns to reading the block.
void TThreadUsb::playerDispatch() {
    if (reqPlayerWrite) {
        UsbStep = LinkState::WritePlayerBlock;
        UsbOperation = LinkOperation::PlayerDownload;
    } else if (reqLegalTableSend && beginTransfer()) {
        UsbStep = LinkState::SendLegalTable;
        UsbOperation = LinkOperation::LegalDownload;
    } else {
        UsbStep = LinkState::ReadPlayerBlock;
    }
}

TThreadUsb::StepResult TThreadUsb::scaricaLegal() {
    if (isSendState(UsbStep)) {
        // LegalTable changes only on the main thread while the worker waits in a refresh.
        if (scriviUsb(kLegalTablePayload, LegalTable, CMD_WRITE_LARGE, 0) != WriteResult::Sent) {
            return StepResult::Failed;
        }
        UsbStep = LinkState::SendLegalTableReply;
        sleepMs(kLegalTableReplyWaitMs);
        return StepResult::GoOn;
    }
    // The table's acknowledgement clears reqLegalTableSend. A third refusal in a row fails the
    // step, and recoverLink then ends the transfer.
    return takePlayerAck(CMD_WRITE_LARGE, LinkState::SendLegalTable, reqLegalTableSend);
}

TThreadUsb::StepResult TThreadUsb::takePlayerAck(std::uint8_t command, LinkState sendState,
                                                 std::atomic<int>& request) {
    // An acknowledgement carries no block: length 0 and an empty image.
    const ReadResult result = takeReply(0, {}, command, 0);
    if (result == ReadResult::Refused) {
        return refused(sendState);
    }
    if (result != ReadResult::Good) {
        return StepResult::Failed;
    }
    UsbRetries = 0;
    request = 0;
    // Only the table send was begun with beginTransfer, so only it is ended here; a player write
    // never began a transfer.
    if (sendState == LinkState::SendLegalTable) {
        endTransfer();
    }
    UsbOperation = LinkOperation::PlayerUpload;
    UsbStep = LinkState::ReadPlayerBlock;
    progressPlusOne();
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterWriteReplyMs);
    return StepResult::GoOn;
}
