// The fault matrix: every fault r4720-sim can put on one request, at every place of the link's
// work. A row is one fault at one place; what a row expects follows from the two entries.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "link/usb_step.h"

namespace faults {

struct Fault {
    const char* name;  // the row's name
    const char* kind;  // the simulator's name of the fault
    int count;         // requests in a row that get it
    bool failsStep;    // the link gives up the step and recovers; else it sends the request again
    bool writeStored;  // a write reaches the unit although its acknowledgement is spoiled
    bool unplugs;      // the unit is pulled out as the request arrives
};

inline constexpr std::array<Fault, 9> kFaults{{
    {"refuse-1", "refuse", 1, false, false, false},
    {"refuse-2", "refuse", 2, false, false, false},
    {"refuse-3", "refuse", 3, true, false, false},
    {"garbage", "garbage", 1, true, true, false},
    {"short", "cut-short", 1, true, true, false},
    {"oversized", "oversized", 1, true, true, false},
    {"wrong-index", "wrong-index", 1, true, true, false},
    {"silence", "silence", 1, true, false, false},
    {"unplug", "unplug", 1, true, false, true},
}};

enum class Work { StatusRead, PageWrite, Upload, Download, PlayerRead };

struct Place {
    const char* name;  // also the name of the test that runs the place's rows
    Work work;
    int command;  // the request that gets the fault
    int index;
    LinkState replyState;  // the state of the link's machine that waits for and takes its reply
    int replyWaitMs;       // how long the link sleeps before it takes that request's reply
};

inline constexpr std::array<Place, 9> kPlaces{{
    {"StatusRead", Work::StatusRead, 1, 0, LinkState::ReadPageReply, 100},
    {"PageWrite", Work::PageWrite, 2, 0, LinkState::WritePageReply, 100},
    {"UploadAtBlock0", Work::Upload, 3, 0, LinkState::ReadConfigBlockReply, 60},
    {"UploadAtBlock64", Work::Upload, 3, 64, LinkState::ReadConfigBlockReply, 60},
    {"UploadAtBlock127", Work::Upload, 3, 127, LinkState::ReadConfigBlockReply, 60},
    {"DownloadAtBlock0", Work::Download, 4, 0, LinkState::WriteConfigBlockReply, 60},
    {"DownloadAtBlock64", Work::Download, 4, 64, LinkState::WriteConfigBlockReply, 60},
    {"DownloadAtBlock127", Work::Download, 4, 127, LinkState::WriteConfigBlockReply, 60},
    {"PlayerLayout", Work::PlayerRead, 1, 0, LinkState::ReadPlayerBlockReply, 100},
}};

struct Row {
    const Place* place;
    const Fault* fault;
};

inline std::string rowName(const Row& row) {
    return std::string(row.place->name) + "/" + row.fault->name;
}

inline std::optional<Row> rowNamed(const std::string& name) {
    for (const Place& place : kPlaces)
        for (const Fault& fault : kFaults)
            if (rowName({&place, &fault}) == name)
                return Row{&place, &fault};
    return std::nullopt;
}

// The test of one row, registered under FaultRow.<place>_<fault>.
void registerRow(const Row& row);
// Why the row is to be run again, empty when it is not: its link failed a step that got no
// fault, and the trace with the link's records lays that on the machine.
std::string rowDisturbance();

}  // namespace faults
