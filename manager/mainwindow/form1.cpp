// TForm1: construction, window size and close.
#include "mainwindow/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontInfo>
#include <QMenuBar>
#include <QShowEvent>
#include <QThread>

#include "data/config_origin_display.h"
#include "data/user_files.h"
#include "link/thread_usb.h"
#include "link/usb_state.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_geometry.h"
#include "platform/gui/fonts.h"
#include "platform/gui/window_frame.h"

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
    // Sees the input to the menus, which are windows of their own, and to their items.
    qApp->installEventFilter(this);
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

    kv::centreFrame(this);
}

TForm1::~TForm1() {
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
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
    // The frame has the master layout's outer size; the panel grid keeps its place below the
    // menu bar, the status bar lies at the bottom, and what the client area holds beyond them
    // stays empty. A frame too thick for that size makes the window larger, never the grid
    // cut.
    const QSize least(kPanelGridWidth,
                      menuBar()->sizeHint().height() + kPanelGridHeight + TStatusBar::kHeight);
    // The window manager frames a window of fixed size without the handles it gives a window
    // that the user can resize: it is told so before it is asked for the frame.
    setFixedSize(least);
    setFixedSize(
        kv::clientSizeWithin(this, QSize(kMasterOuterWidth, kMasterOuterHeight)).expandedTo(least));
}

void TForm1::showEvent(QShowEvent* event) {
    // Where the frame is known only once the window is shown, the outer size is set again then.
    if (!event->spontaneous() && !playerPanelVisible_)
        setMasterSize();
    QMainWindow::showEvent(event);
}

// A disabled form of the class library keeps its look; a disabled Qt window is drawn greyed,
// progress and operation text included. So the window is not disabled: while a transfer runs its
// input is blocked (eventFilter).
void TForm1::setFormEnabled(bool enabled) {
    formEnabled_ = enabled;
    if (enabled)
        return;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!isPartOfWindow(popup))
            break;
        popup->close();
    }
}

void TForm1::enableForm() {
    setFormEnabled(true);
}

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The window's controls, its menus (popups of their own) and their items.
bool TForm1::isPartOfWindow(const QObject* object) const {
    for (; object != nullptr; object = object->parent())
        if (object == this)
            return true;
    return false;
}

bool TForm1::blocksInput(QObject* watched, QEvent* event) const {
    return !formEnabled_.load(std::memory_order_relaxed) && isUserInput(event->type()) &&
           isPartOfWindow(watched);
}

void TForm1::closeForTermination() {
    terminating_ = true;
    close();
}

// FormClose: asks the worker to end and does not wait; the program's exit joins it. The user's
// close (title bar, Alt+F4, Exit) waits for the end of a transfer: closing in the middle of a
// download would leave the master half old, half new.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!formEnabled_ && !terminating_) {
        event->ignore();
        return;
    }
    if (ThreadUsb != nullptr)
        ThreadUsb->Terminate();
    event->accept();
}
