// TForm1: Help > Info, the about box.
#include "mainwindow/about_box.h"
#include "mainwindow/form1.h"

// Modal: its own event loop goes on serving the link's main-thread calls, so the live panels keep
// updating behind it.
void TForm1::Info1Click(QObject*) {
    if (AboutBoxMain != nullptr)
        AboutBoxMain->exec();
}
