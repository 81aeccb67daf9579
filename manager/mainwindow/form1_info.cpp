// TForm1: Help > Info, the about box.
#include "mainwindow/form1.h"

void TForm1::Info1Click(QObject*) {}
