// TForm1: the handlers of the panels' controls and the form's timers. The master and player
// panel edits give them their work; the controls are bound to them already.
#include <QTimer>

#include "mainwindow/form1.h"

void TForm1::createTimers() {
    const auto makeTimer = [this](const char* name, int interval,
                                  void (TForm1::*handler)(QObject*)) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, [this, timer, handler] { (this->*handler)(timer); });
        return timer;
    };
    Timer1 = makeTimer("Timer1", 500, &TForm1::Timer1Timer);
    Timer1->start();
    TBox = makeTimer("TBox", 2000, &TForm1::TBoxTimer);
    togliFocus = makeTimer("togliFocus", 3000, &TForm1::togliFocusTimer);
}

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
void TForm1::SPAlignClick(QObject*) {}
void TForm1::SPMsgLegalClick(QObject*) {}
void TForm1::SPstartHPClick(QObject*) {}
void TForm1::SPstartChClick(QObject*) {}
void TForm1::SPLegalUpdateClick(QObject*) {}
void TForm1::TBoxTimer(QObject*) {}
void TForm1::togliFocusTimer(QObject*) {}
void TForm1::Timer1Timer(QObject*) {}
void TForm1::BbMusicMouseLeave(QObject*) {}
