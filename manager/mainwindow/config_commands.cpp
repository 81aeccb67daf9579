// TForm1: the Config menu: editor, transfers, configuration files and defaults.
#include "mainwindow/form1.h"

void TForm1::Edit2Click(QObject*) {}
void TForm1::Edit1Click(QObject*) {}
void TForm1::Download1Click(QObject*) {}
void TForm1::Save1Click(QObject*) {}
void TForm1::Open1Click(QObject*) {}
void TForm1::Master01Click(QObject*) {}
