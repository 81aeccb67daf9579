// The states of the link machine (UsbStep): eight steps of two states each. In each pair the
// even state sends the step's request and the odd one takes the reply.
#pragma once

enum class LinkState : int {
    WritePage = 0,  // master status page UsbPage
    WritePageReply = 1,
    ReadPage = 2,  // master status page UsbPage
    ReadPageReply = 3,
    WriteConfigBlock = 4,  // configuration block UsbBlock, PC to master
    WriteConfigBlockReply = 5,
    ReadConfigBlock = 6,  // configuration block UsbBlock, master to PC
    ReadConfigBlockReply = 7,
    Identify = 8,
    IdentifyReply = 9,
    WritePlayerBlock = 10,
    WritePlayerBlockReply = 11,
    ReadPlayerBlock = 12,
    ReadPlayerBlockReply = 13,
    SendLegalTable = 14,  // the summer-time table, to a player only
    SendLegalTableReply = 15,
};

// True in the state that sends the request of its step.
constexpr bool isSendState(LinkState state) {
    return static_cast<int>(state) % 2 == 0;
}

// The sending state of the pair that holds `state`: it names the step that serves both.
constexpr LinkState stepOf(LinkState state) {
    return static_cast<LinkState>(static_cast<int>(state) / 2 * 2);
}
