// SIGTERM and SIGINT end the program the way the Exit command ends it: the worker is joined and
// the device closed. Like the user's close, the first signal waits for the end of a
// configuration transfer or summer-time table send that runs (ending in the middle of a download
// would leave the master half old, half new), and no new one starts; unlike the close, it then
// ends the program whatever modal window is open. A second signal ends it at once.
#pragma once

// Installs the handlers; the ending runs on the main thread, from the event loop.
void closeOnTerminationSignals();
