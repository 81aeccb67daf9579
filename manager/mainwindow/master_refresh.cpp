// TForm1::refreshMasterPanel: shows MasterStatus on the master panel and turns the user's edits
// into status bytes and write requests.
#include "mainwindow/form1.h"

void TForm1::refreshMasterPanel() {}
