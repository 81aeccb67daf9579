#include "link/usb_state.h"

TThreadUsb* ThreadUsb = nullptr;
std::atomic<LinkState> UsbStep{LinkState::WritePage};
std::atomic<int> ConnectionState{csNotConnected};
std::atomic<int> UsbPage{0};
std::atomic<int> UsbPageCounter{0};
std::atomic<int> UsbBlock{0};
std::atomic<int> UsbRetries{0};
