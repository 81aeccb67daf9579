// The end of the program: nothing that the link worker uses is freed while the worker runs.
#pragma once

#include <chrono>
#include <functional>

// Once the message loop has returned: shuts the link down (shutdownLink, waiting up to
// `timeout`). When its worker has ended, `freeAll` frees the windows and data and the result is
// `code`, for main to return. A worker still running (held in a device call) may yet call the
// main window and use the data: nothing is freed then, and the process ends at once with `code`
// (leaveAtOnce). That loses nothing: the program writes each of its files whole when it changes,
// and the system closes the device with the process.
int endProgram(int code, const std::function<void()>& freeAll,
               std::chrono::milliseconds timeout = std::chrono::seconds(2));

// Ends the process with `code` without running any destructor or freeing anything, its C
// streams flushed first.
[[noreturn]] void leaveAtOnce(int code);
