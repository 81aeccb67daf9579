// TForm1 as the link's host: the panel refreshes, the layout switches and the window's help.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/form1.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_geometry.h"
#include "platform/help_viewer.h"
#include "platform/vcl_panel.h"

void TForm1::showHelp(int context) {
    kv::showHelpContext(helpFile_, context);
}
