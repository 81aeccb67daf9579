// Starting a program and waiting for it to end, as a Windows program starts "notepad" and waits
// on its process handle.
#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// How a program run ended.
struct ProgramRun {
    int startError = 0;  // the errno that kept it from starting; 0 once it has run
    int exitStatus = 0;  // its exit status; 128 + the signal's number when a signal ended it

    bool started() const { return startError == 0; }
    bool succeeded() const { return startError == 0 && exitStatus == 0; }
};

// Starts `program`, looked up through PATH when it holds no "/", with `arguments` (argument 0 is
// the program's own name), the caller's environment and SIGPIPE at its default, and waits until it
// ends.
ProgramRun runAndWait(const QString& program, const QStringList& arguments);

}  // namespace kv
