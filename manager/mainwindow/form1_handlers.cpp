// TForm1: the form's timers, bound to their handlers.
#include <QTimer>

#include "mainwindow/form1.h"

// Each timer is owned by the form, named and bound to its handler, which receives the timer as the
// sender. Only Timer1 is started here; TBox and togliFocus are left stopped.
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
