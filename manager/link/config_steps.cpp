// The configuration transfers with a master: download, PC to master (states 4/5), and upload,
// master to PC (6/7); 128 blocks of 256 bytes, block 0 first.
#include "data/dati.h"
#include "link/link_steps.h"
#include "link/thread_usb.h"
#include "link/usb_frame.h"
#include "link/usb_io.h"
#include "link/usb_state.h"

using namespace link_steps;

TThreadUsb::StepResult TThreadUsb::scaricaConfig() {
    if (isSendState(UsbStep)) {
        if (scriviUsb(kConfigBlockSize, downloadImage_->bytes, CMD_WRITE_LARGE, UsbBlock) !=
            WriteResult::Sent) {
            return StepResult::Failed;
        }
        UsbStep = LinkState::WriteConfigBlockReply;
        sleepMs(kBlockReplyWaitMs);
        return StepResult::GoOn;
    }
    const ReadResult result = takeReply(0, {}, CMD_WRITE_LARGE, UsbBlock);
    if (result == ReadResult::Refused) {
        return refused(LinkState::WriteConfigBlock);
    }
    if (result != ReadResult::Good) {
        return StepResult::Failed;
    }
    UsbRetries = 0;
    if (++UsbBlock < kConfigBlockCount) {
        UsbStep = LinkState::WriteConfigBlock;
        UsbProgress = UsbBlock / 8;
    } else {
        endOfDownload();
    }
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterBlockWriteMs);
    return StepResult::GoOn;
}

TThreadUsb::StepResult TThreadUsb::leggiConfig() {
    if (isSendState(UsbStep)) {
        if (scriviUsb(0, {}, CMD_READ_LARGE, UsbBlock) != WriteResult::Sent) {
            return StepResult::Failed;
        }
        UsbStep = LinkState::ReadConfigBlockReply;
        sleepMs(kBlockReplyWaitMs);
        return StepResult::GoOn;
    }
    const ReadResult result =
        takeReply(kConfigBlockSize, uploadImage_->bytes, CMD_READ_LARGE, UsbBlock);
    if (result == ReadResult::Refused) {
        return refused(LinkState::ReadConfigBlock);
    }
    if (result != ReadResult::Good) {
        return StepResult::Failed;
    }
    UsbRetries = 0;
    if (++UsbBlock < kConfigBlockCount) {
        UsbStep = LinkState::ReadConfigBlock;
        UsbProgress = UsbBlock / 8;
    } else {
        endOfUpload();
    }
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterBlockReadMs);
    return StepResult::GoOn;
}

void TThreadUsb::endOfUpload() {
    // The received image replaces ConfigImage on the main thread: an upload restarted after a
    // failure runs with the window enabled, and the window's own uses of ConfigImage must not
    // meet a half-copied image.
    Synchronize(&TThreadUsb::installUploadedImage);
    endTransfer();
    if (Terminated()) {
        return;  // the copy was dropped: leave the origin as it is
    }
    UsbOperation = LinkOperation::StatusUpload;
    UsbStep = LinkState::ReadPage;
    UsbProgress = 0;
    enableFormUnlessRequested();
    Synchronize(&TThreadUsb::syncConfigOrigin);
}

void TThreadUsb::installUploadedImage() {
    // Dropped: the user has opened a file, loaded a default or kept the editor's changes since
    // the upload was asked for; that newer work stays.
    if (reqConfigUpload == 0) {
        return;
    }
    ConfigImage.bytes = uploadImage_->bytes;
    ConfigOrigin = coMaster;
    ConfigMasterAddress = masterFlagsAsLastRead();
    ConfigModified = 0;
    reqConfigUpload = 0;
}

void TThreadUsb::takeDownloadImage() {
    downloadImage_->bytes = ConfigImage.bytes;
}

void TThreadUsb::endOfDownload() {
    // Addresses are compared by bits 0 to 2: the chime bit may differ.
    if (ConfigOrigin == coMaster && (ConfigMasterAddress & MasterFlags::addressMask) ==
                                        (masterFlagsAsLastRead() & MasterFlags::addressMask)) {
        ConfigModified = 0;
    }
    reqConfigDownload = 0;
    endTransfer();
    UsbOperation = LinkOperation::StatusUpload;
    UsbStep = LinkState::ReadPage;
    UsbProgress = 0;
    enableFormUnlessRequested();
    Synchronize(&TThreadUsb::syncConfigOrigin);
}

void TThreadUsb::enableFormUnlessRequested() {
    if (reqConfigDownload == 0 && reqConfigUpload == 0) {
        Synchronize(&TThreadUsb::syncEnableForm);
    }
}
