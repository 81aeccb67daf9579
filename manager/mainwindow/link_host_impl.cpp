// TForm1 as the link's host: the panel refreshes, the layout switches and the window's help.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/form1.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_geometry.h"
#include "platform/help_viewer.h"
#include "platform/vcl_panel.h"

// The refreshes are filled by the master and player panel work; the link already calls them.
void TForm1::refreshMasterPanel() {}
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

void TForm1::showHelp(int context) {
    kv::showHelpContext(helpFile_, context);
}
