// The main window's edit marks: a control's handler raises one when the user changes that
// control, and the next panel refresh turns it into status bytes and a request for the link.
// Touched on the main thread only.
#pragma once

#include <array>

#include "data/status_images.h"  // kLevelCount

struct TLevelFlag {
    int ignoreEcho = 0;  // set by the refresh just before it moves the bar itself
    int changed = 0;     // set by VolChange when the user moved the bar
};

struct TEditFlags {
    std::array<TLevelFlag, kLevelCount> levelFlags{};
    int editZoneMusic = 0;
    int editMusicSource = 0;
    int musicListOpen = 0;
    int editMasterAddress = 0;
    int editChime = 0;
    int editMasterLegalTime = 0;
    int editMusicOnRemote = 0;
    int editMasterClock = 0;
    // The player panel's words.
    int editPlayerClock = 0;
    int editPlayerLegalTime = 0;
    int editPlayHeadphone = 0;
    int editPlayChannels = 0;
    int editLegalUpdate = 0;
};

extern TEditFlags EditFlags;
