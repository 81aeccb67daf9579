// The identification (states 8/9): command 5; a master answers 0xFD, a message player 0xFE.
#include "data/dati.h"
#include "link/link_steps.h"
#include "link/thread_usb.h"
#include "link/usb_frame.h"
#include "link/usb_io.h"
#include "link/usb_state.h"

using namespace link_steps;

TThreadUsb::StepResult TThreadUsb::cercaId() {
    if (isSendState(UsbStep)) {
        if (scriviUsb(0, {}, CMD_IDENTIFY, 0) != WriteResult::Sent) {
            return StepResult::Failed;
        }
        UsbStep = LinkState::IdentifyReply;
        sleepMs(kIdentifyReplyWaitMs);
        return StepResult::GoOn;
    }
    const ReadResult result = takeReply(0, {}, CMD_IDENTIFY, 0);
    switch (result) {
        case ReadResult::Refused:
            return refused(LinkState::Identify);
        case ReadResult::Master:
            UsbRetries = 0;
            UsbOperation = LinkOperation::StatusUpload;
            UsbStep = LinkState::ReadPage;
            UsbProgress = 0;
            ConnectionState = csConnected;
            Synchronize(&TThreadUsb::syncOperation);
            Synchronize(&TThreadUsb::syncConnection);
            UsbPage = 1;  // the first status read is page 1
            pageZeroRead_ = false;
            FirstStatusAfterConnect = 1;
            return StepResult::GoOn;
        case ReadResult::Player: {
            UsbRetries = 0;
            UsbOperation = LinkOperation::PlayerUpload;
            UsbStep = LinkState::ReadPlayerBlock;
            UsbProgress = 0;
            ConnectionState = csConnected;
            Synchronize(&TThreadUsb::syncOperation);
            Synchronize(&TThreadUsb::syncConnection);
            Synchronize(&TThreadUsb::syncPlayerLayout);
            // An Upload or Download accepted while the unit was being identified disabled the
            // window; a player never serves them, so they are dropped and the window enabled.
            // The player layout accepts no new one. An upload kept across a failure left the
            // window enabled: it stays, for a master found later.
            if (!host_.formEnabled()) {
                reqConfigUpload = 0;
                reqConfigDownload = 0;
                Synchronize(&TThreadUsb::syncEnableForm);
            }
            sleepAfterReply(kAfterPlayerIdentifiedMs);
            return StepResult::GoOn;
        }
        case ReadResult::Good:
            // A plain echo of the request: the reply code may still come; read again at once.
            UsbRetries = 0;
            return StepResult::GoOn;
        default:
            return StepResult::Failed;
    }
}
