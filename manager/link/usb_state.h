// The link's shared state: the worker, the state of its machine, the connection state and the
// counters of the status and configuration transfers. The main thread reads them (status bar,
// guards of commands) and the detection timer writes some of them, so they are atomics.
#pragma once

#include <atomic>

#include "link/usb_step.h"

class TThreadUsb;

// The worker, created by the main window's constructor.
extern TThreadUsb* ThreadUsb;

// State of the link machine.
extern std::atomic<LinkState> UsbStep;

enum : int {
    csNotConnected = 0,  // no device open
    csSearching = 1,     // device open, unit not yet identified
    csConnected = 2,     // a master or a message player answered the identify request
};
extern std::atomic<int> ConnectionState;

extern std::atomic<int> UsbPage;         // master status page of the next read or write
extern std::atomic<int> UsbPageCounter;  // page-0 reads since the last page-1 read
extern std::atomic<int> UsbBlock;        // configuration block of the next transfer step, 0..128
extern std::atomic<int> UsbRetries;      // refusals in a row; the step fails at the third

// Puts the values above and the device access's (usb_io.h) back to what the program starts with,
// while no worker runs and no device is open. The worker itself is left to its owner.
void resetLinkState();
