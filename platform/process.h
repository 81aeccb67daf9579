// Starting a program and waiting for it to end, as a Windows program starts "notepad" and waits
// on its process handle.
#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// Starts `program`, looked up through PATH when it holds no "/", with `arguments` (argument 0 is
// the program's own name) and the caller's environment, and waits until it ends. Gives 0 once it
// has run, whatever its exit status, or the errno that kept it from starting.
int runAndWait(const QString& program, const QStringList& arguments);

}  // namespace kv
