// ShowLastError: the system's text for an error code (errno) in an "Errore" box without owner,
// with the information icon and an OK button.
#pragma once

void ShowLastError(int errorCode);
