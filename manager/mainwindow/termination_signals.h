// SIGTERM and SIGINT close the main window, so that the program ends the way the Exit command
// ends it: the worker is joined and the device closed.
#pragma once

#include <functional>

// Installs the handlers; `onSignal` runs on the main thread, from the event loop.
void closeOnTerminationSignals(std::function<void()> onSignal);
