// Whether a process of a given name runs, from the process folder (/proc) of the system.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// Whether a live process of the user `user` (its real user id) runs whose name begins with
// `prefix` (letter case counts). The name is the one the kernel keeps for each process: its
// executable file's name, cut to 15 characters. A process that has ended but is not yet reaped
// does not count, nor does one of another user, a program that user started from a set-user-id
// file included. Empty when the folder cannot be read.
std::optional<bool> processNamedRuns(std::string_view prefix, uid_t user,
                                     const std::string& processFolder = "/proc");
