// TForm1: the handlers of the master panel's controls and of the timers TBox and togliFocus.
#include "mainwindow/form1.h"

void TForm1::VolChange(QObject*) {}
void TForm1::MusicChange(QObject*) {}
void TForm1::changeNameUnit(QObject*) {}
void TForm1::changeNameZO(QObject*) {}
void TForm1::changeMusica(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TForm1::STAddrDblClick(QObject*) {}
void TForm1::SPMoRClick(QObject*) {}
void TForm1::SPChimeClick(QObject*) {}
void TForm1::SPLegalTimeClick(QObject*) {}
void TForm1::SPTimeClick(QObject*) {}
void TForm1::CbMusicAttDropDown(QObject*) {}
void TForm1::CbMusicAttCloseUp(QObject*) {}
void TForm1::CbMusicAttChange(QObject*) {}
void TForm1::TBoxTimer(QObject*) {}
void TForm1::togliFocusTimer(QObject*) {}
void TForm1::Timer1Timer(QObject*) {}
void TForm1::BbMusicMouseLeave(QObject*) {}
