/*
 * Defines the link's shared values with the start values resetLinkState restores: machine at
 * WritePage, no connection, zero counters, no handle, 300 ms timeouts.
 */
#include "link/usb_state.h"

#include <initializer_list>

#include "link/usb_io.h"

TThreadUsb* ThreadUsb = nullptr;
std::atomic<LinkState> UsbStep{LinkState::WritePage};
std::atomic<int> ConnectionState{csNotConnected};
std::atomic<int> UsbPage{0};
std::atomic<int> UsbPageCounter{0};
std::atomic<int> UsbBlock{0};
std::atomic<int> UsbRetries{0};

void resetLinkState() {
    UsbStep = LinkState::WritePage;
    ConnectionState = csNotConnected;
    for (std::atomic<int>* counter : {&UsbPage, &UsbPageCounter, &UsbBlock, &UsbRetries})
        *counter = 0;
    // The handle is only dropped here, not closed.
    UsbHandle = 0;
    UsbReadTimeout = 300;
    UsbWriteTimeout = 300;
}
