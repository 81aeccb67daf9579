// When the X server goes (a session logged out, a display lost), Qt's X11 layer warns and ends
// the program at once from its event loop, with status 1: a configuration transfer under way
// would be cut, the master left half written. The warning is the program's last moment; there
// the transfer under way is let end first. The link goes on without the main thread (no event
// loop will serve its calls again), the worker is joined, which closes the device, and the
// program ends with Qt's status. No new transfer starts.
#pragma once

// Installs the watch (main thread, once the application exists).
void letTransfersEndWhenTheDisplayGoes();
