// The help layer: a window's help file (chosen by the help language) shown at a context number.
// An existing file is opened with the desktop's viewer; a missing one is named in a message box.
#pragma once

#include <QString>
#include <functional>

namespace kv {

inline constexpr char kHelpMissingCaption[] = "Help";

// Opens an existing help file at a context; true when the viewer was started.
using HelpOpener = std::function<bool(const QString& path, int context)>;

// Replaces the desktop viewer (tests record the calls); an empty function restores it.
void setHelpOpener(HelpOpener opener);

// The text of the box shown when `path` does not exist.
QString helpMissingText(const QString& path);

// Shows `helpFile` at `context`. A relative path is taken from the current directory. Returns
// true when the viewer was started, false when the file is missing (after the message box) or
// the viewer could not be started.
bool showHelpContext(const QString& helpFile, int context);

}  // namespace kv
