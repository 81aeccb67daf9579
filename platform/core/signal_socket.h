// Signals taken as bytes on a socket: the handler only writes the signal's number to the socket,
// and the main thread reads the numbers from its event loop, where anything may be done. The
// handler never blocks (a socket that is full drops the byte: one already there wakes the
// reader) and leaves errno as it found it, for it can run on any thread, between a call and the
// thread's look at errno.
#pragma once

#include <initializer_list>

namespace kv::signal_socket {

// Makes the socket (once) and takes each of `numbers` with the handler, except one that is
// ignored: whoever started the program chose so (nohup ignores SIGHUP). False when the socket
// cannot be made; the signals then keep what they had.
bool install(std::initializer_list<int> numbers);
// How many signals the handler has taken, and the number of the last (0 before the first); any
// thread, at any time: a step that keeps the event loop waiting looks at them between its parts.
int taken();
int last();
// The end that becomes readable when a signal has come; -1 before install.
int readEnd();
// The number of the next signal that came and was not read yet, or 0 when none. Never blocks.
int next();

}  // namespace kv::signal_socket
