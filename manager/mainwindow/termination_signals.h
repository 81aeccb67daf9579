// SIGTERM and SIGINT end the program the way the Exit command ends it: the worker is joined and
// the device closed. Unlike the user's close, they end it during a configuration transfer too,
// and whatever modal window is open.
#pragma once

// Installs the handlers; the ending runs on the main thread, from the event loop.
void closeOnTerminationSignals();
