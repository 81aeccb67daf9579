// The recovery after a failed step: the window made usable again, the requests that are not to
// be repeated dropped, and the device tested for presence by purging its queues.
#include "data/dati.h"
#include "link/thread_usb.h"
#include "link/timer_usb.h"
#include "link/usb_io.h"
#include "link/usb_state.h"
#include "platform/core/main_thread_waker.h"

TThreadUsb::RecoveryResult TThreadUsb::recoverLink() {
    // "Config DL" until the last block's reply: blocks may have reached the master.
    const bool downloadCut = UsbOperation == LinkOperation::ConfigDownload;
    // A transfer under way is cut here: an upload kept asked for starts anew, as a new one.
    endTransfer();
    // A disabled window means a configuration transfer was requested or under way.
    if (!host_.formEnabled()) {
        Synchronize(&TThreadUsb::syncEnableForm);
    }
    if (downloadCut) {
        Synchronize(&TThreadUsb::syncDownloadInterrupted);
    }
    // A failed page-0 write is not sent again, a failed download not resumed; the clock write,
    // the upload and the player's requests stay raised.
    reqMasterWrite = 0;
    reqConfigDownload = 0;
    UsbRetries = 0;
    if (host_.playerPanelVisible()) {
        Synchronize(&TThreadUsb::syncMasterLayout);
    }
    if (FT_Purge(UsbHandle, FT_PURGE_RX | FT_PURGE_TX) != FT_OK) {
        FT_Close(UsbHandle.exchange(0));
        ConnectionState = csNotConnected;
        Synchronize(&TThreadUsb::syncConnection);
        UsbOperation = LinkOperation::None;
        UsbProgress = 0;
        Synchronize(&TThreadUsb::syncOperation);
        armDetectionTimer();
        return RecoveryResult::DeviceGone;
    }
    ConnectionState = csSearching;
    Synchronize(&TThreadUsb::syncConnection);
    UsbOperation = LinkOperation::IdSearch;
    UsbStep = LinkState::Identify;
    UsbProgress = 0;
    Synchronize(&TThreadUsb::syncOperation);
    return RecoveryResult::LinkGoesOn;
}
