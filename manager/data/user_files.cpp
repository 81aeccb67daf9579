/*
 * Runs the start-up loads: the settings first, then the five name lists.
 */
#include "data/user_files.h"

#include "data/name_lists.h"
#include "data/settings.h"

void loadUserFiles() {
    loadSettings();
    loadUnitNames();
    loadZoneNames();
    loadOutputNames();
    loadInputNames();
    loadMusicNames();
}
