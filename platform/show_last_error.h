// ShowLastError: the system's text for an error code (errno) in an "Errore" box without owner,
// with the information icon and an OK button.
#pragma once

class QString;

void ShowLastError(int errorCode);

// The same box with a text of the program's own, for a failure the system has no fitting text
// for (a file name that stands for a directory or a FIFO).
void ShowErrorText(const QString& text);
