// SIGTERM and SIGINT close the main window, so that the program ends the way the Exit command
// ends it: the worker is joined and the device closed. Unlike the user's close, they end it
// during a configuration transfer too.
#pragma once

// Installs the handlers; the main window (Form1) is closed on the main thread, from the event
// loop.
void closeOnTerminationSignals();
