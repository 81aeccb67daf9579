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

int TThreadUsb::refused(int sendState) {
    if (++UsbRetries >= kMaxRefusals) {
        return 0;
    }
    UsbStep = sendState;
    return 1;
}

int TThreadUsb::scaricaStato() {
    if (UsbStep % 2 == 0) {
        std::array<std::uint8_t, sizeof(MasterStatus.bytes)> page;
        {
            std::lock_guard lock(StatusImageMutex);
            page = MasterStatus.bytes;
        }
        if (scriviUsb(kPageSize, page, CMD_WRITE_BLOCK, UsbPage) != 0) {
            return 0;
        }
        UsbStep = 1;
        sleepMs(kStatusReplyWaitMs);
        return 1;
    }
    const int result = takeReply(0, {}, CMD_WRITE_BLOCK, UsbPage);
    if (result == kReplyRefused) {
        return refused(0);
    }
    if (result != kReplyGood) {
        return 0;
    }
    UsbRetries = 0;
    // Only the page written: a clock write raised with a level write is still to be sent.
    if (UsbPage == 0) {
        reqMasterWrite = 0;
    } else {
        reqMasterClockWrite = 0;
    }
    UsbOperation = 2;
    UsbStep = 2;
    progressPlusOne();
    Synchronize(&TThreadUsb::syncOperation);
    sleepAfterReply(kAfterWriteReplyMs);
    return 1;
}

int TThreadUsb::leggiStato() {
    if (UsbStep % 2 == 0) {
        if (scriviUsb(0, {}, CMD_READ_BLOCK, UsbPage) != 0) {
            return 0;
        }
        UsbStep = 3;
        sleepMs(kStatusReplyWaitMs);
        return 1;
    }
    int result;
    {
        std::lock_guard lock(StatusImageMutex);
        result = takeReply(kPageSize, MasterStatus.bytes, CMD_READ_BLOCK, UsbPage);
    }
    if (result == kReplyRefused) {
        return refused(2);
    }
    if (result != kReplyGood) {
        return 0;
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
    return 1;
}

void TThreadUsb::masterDispatch() {
    if (reqMasterWrite) {
        UsbStep = 0;
        UsbOperation = 1;
        UsbPage = 0;
        progressPlusOne();
    } else if (reqMasterClockWrite) {
        UsbStep = 0;
        UsbOperation = 1;
        UsbPage = 1;
        progressPlusOne();
    } else if (reqConfigDownload && pageZeroRead_) {
        // The download sends the image as it is now, whatever happens to ConfigImage meanwhile.
        Synchronize(&TThreadUsb::takeDownloadImage);
        UsbStep = 4;
        UsbOperation = 3;
        UsbBlock = 0;
        UsbProgress = 0;
    } else if (reqConfigUpload && pageZeroRead_) {
        UsbStep = 6;
        UsbOperation = 4;
        UsbBlock = 0;
        UsbProgress = 0;
    } else {
        UsbStep = 2;
        progressPlusOne();
    }
}
