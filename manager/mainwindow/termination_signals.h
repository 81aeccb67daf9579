// SIGTERM, SIGINT and SIGHUP (the terminal that started the program closed) end the program the
// way the Exit command ends it: the worker is joined and the device closed. Like the user's
// close, the first signal waits for the end of a configuration transfer or summer-time table
// send that runs (ending in the middle of a download would leave the master half old, half new),
// and no new one starts; unlike the close, it then ends the program whatever modal window is
// open. A second signal ends it at once; when it cuts a transfer so, the program's exit status is
// 128 + the signal's number, so that whoever started it can tell that the unit may be half
// written. A signal ignored when the program started stays ignored (nohup ignores SIGHUP).
//
// SIGPIPE (a write to a pipe or socket whose reader has gone) is ignored, as desktop programs
// ignore it: such a write fails with EPIPE where it is made.
#pragma once

// Installs the handlers; the ending runs on the main thread, from the event loop.
void closeOnTerminationSignals();

// The exit status the endings leave the program: 0, or 128 + the number of a second signal that
// cut a transfer.
int terminationExitStatus();
