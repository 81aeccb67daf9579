// TForm1: the message-player layout, its panel refresh and its handlers.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/form1.h"
#include "mainwindow/window_geometry.h"
#include "platform/vcl_panel.h"

void TForm1::refreshPlayerPanel() {}

void TForm1::setPlayerLayout() {
    Message1->menuAction()->setEnabled(false);
    Config1->menuAction()->setEnabled(false);
    Report1->menuAction()->setEnabled(false);
    PanelAX->show();
    playerPanelVisible_ = true;
    setFixedSize(kPlayerClientWidth, kPlayerClientHeight);
    setWindowTitle(kPlayerCaption);
    PanelAX->raise();
    showConfigOrigin();
    setHelpContext(kPlayerHelpContext);
}

void TForm1::setMasterLayout() {
    Message1->menuAction()->setEnabled(true);
    Config1->menuAction()->setEnabled(true);
    Report1->menuAction()->setEnabled(true);
    PanelAX->hide();
    playerPanelVisible_ = false;
    PanelAX->lower();
    setMasterSize();
    setWindowTitle(kMasterCaption);
    showConfigOrigin();
    setHelpContext(kMasterHelpContext);
}

void TForm1::SPAlignClick(QObject*) {}
void TForm1::SPMsgLegalClick(QObject*) {}
void TForm1::SPstartHPClick(QObject*) {}
void TForm1::SPstartChClick(QObject*) {}
void TForm1::SPLegalUpdateClick(QObject*) {}
