// TForm1: construction, window size and close.
#include "mainwindow/form1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QThread>

#include "data/config_origin_display.h"
#include "data/user_files.h"
#include "link/thread_usb.h"
#include "link/usb_state.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_geometry.h"
#include "platform/fonts.h"

TForm1* Form1 = nullptr;
QString StartDir;
TEditFlags EditFlags;

// The pictures live in the library; a static library has to register them itself.
static void initMainWindowResources() {
    Q_INIT_RESOURCE(mainwindow);
}

TForm1::TForm1(QWidget* Owner) : QMainWindow(Owner) {
    initMainWindowResources();
    Form1 = this;
    setObjectName("Form1");
    setWindowTitle(kMasterCaption);
    QFont font = kv::tahomaFont(8);
    // The panels are laid out for Tahoma's narrow letters; a wider stand-in is condensed.
    if (QFontInfo(font).family() != QLatin1String("Tahoma"))
        font.setStretch(QFont::SemiCondensed);
    setFont(font);
    createMenu();
    createStatusBar();
    createTimers();
    try {
        setConfigOriginDisplay(this);
        StartDir = QDir::currentPath();
        buildPanels();
        setNameListView(this);
        setHelpLanguageView(this);
        loadUserFiles();
        refreshMasterPanel();
        QThread::msleep(500);
        setHelpContext(kMasterHelpContext);
        ThreadUsb = new TThreadUsb(true, *this);
    } catch (...) {
        // The half-built window goes: nothing may keep pointing at it.
        detachViews();
        throw;
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TForm1::~TForm1() {
    // The worker calls into this window: it has to be gone first.
    if (ThreadUsb != nullptr)
        shutdownLink();
    detachViews();
    // The panels go while the window is whole: their controls may still signal it as they go.
    delete Panel1;
    Panel1 = nullptr;
}

void TForm1::detachViews() {
    if (configOriginDisplay() == this)
        setConfigOriginDisplay(nullptr);
    if (nameListView() == this)
        setNameListView(nullptr);
    if (helpLanguageView() == this)
        setHelpLanguageView(nullptr);
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::setMasterSize() {
    // The client area holds the menu bar, the panel grid and the status bar, nothing more.
    setFixedSize(kPanelGridWidth,
                 menuBar()->sizeHint().height() + kPanelGridHeight + TStatusBar::kHeight);
}

void TForm1::setFormEnabled(bool enabled) {
    setEnabled(enabled);
    formEnabled_ = enabled;
}

void TForm1::enableForm() {
    setFormEnabled(true);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        formEnabled_ = isEnabled();
    QMainWindow::changeEvent(event);
}

// FormClose: asks the worker to end and does not wait; the program's exit joins it.
void TForm1::closeEvent(QCloseEvent* event) {
    if (ThreadUsb != nullptr)
        ThreadUsb->Terminate();
    event->accept();
}
