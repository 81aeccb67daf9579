// The standard descriptors of a program started with some of them closed ("2>&-"): the next file
// the program opened would take the closed number, and what is written to standard error would
// go into it (the X server's connection, say).
#pragma once

namespace kv {

// Opens /dev/null on each of 0, 1 and 2 that is closed. The first thing a program does, before
// anything else opens a descriptor; a program that cannot do it ends at once.
void openMissingStandardDescriptors();

}  // namespace kv
