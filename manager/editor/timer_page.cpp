// TForm2: the "Timer events" page (TStimer). Its components are made here on TStimer, and
// showTimer shows the timer that CBTimer selects; CBTimer itself is one of the editor's six
// selection lists (config.cpp). The page's own work is still to come: for now the sheet holds
// CBTimer and its help button, and showing a timer only takes the selection.
#include <QComboBox>

#include "editor/config.h"

void TForm2::createTimerPage() {}

void TForm2::showTimer() {
    CurTimer = std::min(selectedIndex(CBTimer), kTimerEventCount - 1);
}
