// Where the libraries of an installer run as root keep their user's files: the file dialog's
// QtProject.conf, font caches and the like. Started through "sudo -E", the environment still
// names the invoking user's home, and a file of root's there would be one that the user's own
// programs could no longer write.
#pragma once

#include <string>

// Points each of XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and XDG_STATE_HOME whose folder
// (the one under HOME where the variable is unset, and the nearest folder above it while it is
// not there yet) is not root's alone at the same folder under `rootHome`. Called as root before
// the application object, which reads them.
void keepOwnFilesInRootsHome(const std::string& rootHome);

// Root's home folder from the user database; "/root" when it names none.
std::string rootsHome();
