// The master's status loop: page writes (states 0/1) and status reads (2/3) with the page
// rotation and the dispatch of the master's requests.
#include <array>

#include "data/dati.h"
#include "link/link_steps.h"
#include "link/thread_usb.h"
#include "link/usb_frame.h"
#include "link/usb_io.h"
#include "link/usb_state.h"

using namespace link_steps;

TThreadUsb::StepResult TThreadUsb::refused(LinkState sendState) {
    if (++UsbRetries >= kMaxRefusals) {
        return StepResult::Failed;
    }
    UsbStep = sendState;
    return StepResult::GoOn;
}

TThreadUsb::StepResult TThreadUsb::scaricaStato() {
    if (isSendState(UsbStep)) {
        std::array<std::uint8_t, sizeof(MasterStatus.bytes)> page;
        {
            std::lock_guard lock(StatusImageMutex);
            page = MasterStatus.bytes;
        }
        if (scriviUsb(kPageSize, page, CMD_WRITE_BLOCK, UsbPage) != WriteResult::Sent) {
            return StepResult::Failed;
        }
        UsbStep = LinkState::WritePageReply;
        sleepMs(kStatusReplyWaitMs);
        return StepResult::GoOn;
    }
    const ReadResult result = takeReply(0, {}, CMD_WRITE_BLOCK, UsbPage);
    if (result == ReadResult::Refused) {
        return refused(LinkState::WritePage);
    }
    if (result != ReadResult::Good) {
        return StepResult::Failed;
    }
    UsbRetries = 0;
    // Only the page written: a clock write raised with a level write is still to be sent.
    if (UsbPage == 0) {
        reqMasterWrite = 0;
    } else {
        reqMasterClockWrite = 0;
    }
    UsbOperation = LinkOperation::StatusUpload;
    UsbStep = LinkState::ReadPage;
    progressPlusOne();
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterWriteReplyMs);
    return StepResult::GoOn;
}

TThreadUsb::StepResult TThreadUsb::leggiStato() {
    if (isSendState(UsbStep)) {
        if (scriviUsb(0, {}, CMD_READ_BLOCK, UsbPage) != WriteResult::Sent) {
            return StepResult::Failed;
        }
        UsbStep = LinkState::ReadPageReply;
        sleepMs(kStatusReplyWaitMs);
        return StepResult::GoOn;
    }
    ReadResult result;
    {
        std::lock_guard lock(StatusImageMutex);
        result = takeReply(kPageSize, MasterStatus.bytes, CMD_READ_BLOCK, UsbPage);
    }
    if (result == ReadResult::Refused) {
        return refused(LinkState::ReadPage);
    }
    if (result != ReadResult::Good) {
        return StepResult::Failed;
    }
    UsbRetries = 0;
    if (UsbPage == 0) {
        pageZeroRead_ = true;
    }
    // After each page-1 read come seven page-0 reads.
    if (UsbPage == 1) {
        UsbPage = 0;
        UsbPageCounter = 0;
    } else if (UsbPageCounter++ > 5) {
        UsbPage = 1;
    }
    Synchronize(&TThreadUsb::syncMasterStatus);
    masterDispatch();
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterStatusReplyMs);
    return StepResult::GoOn;
}

void TThreadUsb::masterDispatch() {
    if (reqMasterWrite) {
        UsbStep = LinkState::WritePage;
        UsbOperation = LinkOperation::StatusDownload;
        UsbPage = 0;
        progressPlusOne();
    } else if (reqMasterClockWrite) {
        UsbStep = LinkState::WritePage;
        UsbOperation = LinkOperation::StatusDownload;
        UsbPage = 1;
        progressPlusOne();
    } else if (reqConfigDownload && pageZeroRead_ && beginTransfer()) {
        // The download sends the image as it is now, whatever happens to ConfigImage meanwhile.
        // Without that copy (the call dropped: the program is ending) it does not start: the
        // master would get whatever an earlier download left in the copy.
        if (!Synchronize(&TThreadUsb::takeDownloadImage)) {
            endTransfer();
            UsbStep = LinkState::ReadPage;
            progressPlusOne();
            return;
        }
        UsbStep = LinkState::WriteConfigBlock;
        UsbOperation = LinkOperation::ConfigDownload;
        UsbBlock = 0;
        UsbProgress = 0;
    } else if (reqConfigUpload && pageZeroRead_ && beginTransfer()) {
        UsbStep = LinkState::ReadConfigBlock;
        UsbOperation = LinkOperation::ConfigUpload;
        UsbBlock = 0;
        UsbProgress = 0;
    } else {
        UsbStep = LinkState::ReadPage;
        progressPlusOne();
    }
}
