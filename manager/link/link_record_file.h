// A record of what the link did, written to a file for a test that runs the program in a process
// of its own and judges a recovery by the link's own account, as it judges a link in its own
// process: each wait the link asks for, each write the device took, each purge, one line each as
// it happens:
//   wait sleep|detection STATE MS FROM
//   write BEGAN HEX-BYTES
//   purge BEGAN
// Moments are nanoseconds of the steady clock (CLOCK_MONOTONIC, the clock of r4720-sim's trace).
// Off unless KV4720_LINK_RECORD names the file. The file is made new: never opened over one that
// exists or through a link; when it cannot be made the program says so and runs without it.
#pragma once

#include <string>

namespace link_record {

// Starts the record when the environment asks for one. Main thread, before the link starts.
void startIfAsked();
// Starts a record in a new file at `path`, once a program; false (errno tells why) when it
// cannot be made or a record has started already.
bool start(const std::string& path);

}  // namespace link_record
