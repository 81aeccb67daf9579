// SIGINT, SIGTERM and SIGHUP (a closed terminal; not when the installer was started with one
// ignored, as nohup ignores SIGHUP) end the installer. During an installation the step under way
// ends first; the installation then stops as a failure stops it, the folders it took over given
// back, and the installer ends without asking anything. A second signal ends it at once, after
// the give-back. Outside an installation a signal ends the installer at once.
#pragma once

// Installs the handlers (main thread, once the application exists). The signal handler only
// counts and wakes the event loop; the installation's own steps, which keep the event loop
// waiting, look at the count between their steps.
void endOnTerminationSignals();

// How many termination signals have come; any thread.
int terminationSignals();

// The installer's exit status: 128 + the number of the last signal when a signal ended it, as a
// shell reports a program that a signal ended, so that a script can tell that the installation
// did not complete; 0 otherwise.
int exitStatusAfterSignals();

// Puts the default actions back and forgets the signals that came (between the tests'
// installations).
void restoreTerminationSignals();
