// ShowLastError: the system's text for an error code (errno) in an "Errore" box without owner,
// with the information icon and an OK button.
#pragma once

class QString;

void ShowLastError(int errorCode);

// The same box naming what could not be done and with which file or folder, the system's text
// below them: "Could not create the folder\n/media/card/MSGTELK\nRead-only file system".
void ShowLastError(int errorCode, const QString& action, const QString& path);

// The same box with a text of the program's own, for a failure the system has no fitting text
// for (a file name that stands for a directory or a FIFO).
void ShowErrorText(const QString& text);

// The same box laid out as ShowLastError's, with a reason of the program's own in place of the
// system's text: "Could not read the file\n/tmp/pipe.wav\nIt is a named pipe (FIFO), not a file."
void ShowErrorText(const QString& action, const QString& path, const QString& reason);
