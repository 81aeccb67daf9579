// TForm1: the status bar (connection picture, transfer progress, operation and configuration
// texts) and the controls that follow the connection.
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include "data/dati.h"
#include "link/usb_state.h"
#include "mainwindow/form1.h"
#include "mainwindow/status_bar.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"

namespace {

constexpr char kDefaultOriginText[] = "DEFAULT Configuration of Master ";
constexpr char kMasterOriginText[] = "Configuration from Master ";
constexpr char kFileOriginText[] = "Configuration from File";
constexpr char kModifiedText[] = " - MODIFIED";

}  // namespace

// Creates the status bar and a progress bar running from 0 to 16, then loads the pictures. This
// must run before buildPanels, which moves ProgressBar1 into the status bar and gives helpGlyph to
// the help buttons.
void TForm1::createStatusBar() {
    StatusBar1 = new TStatusBar(this);
    setStatusBar(StatusBar1);
    StatusBar1->OnDrawPanel = [this](QPainter& painter, int panel, const QRect& rect) {
        StatusBar1DrawPanel(painter, panel, rect);
    };
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 16);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedSize(90, 17);

    // The order matters: StatusBar1DrawPanel uses index 0 for searching, 1 for connected and 2 for
    // any other state.
    ILconn = {QPixmap(":/mainwindow/conn_search.png"), QPixmap(":/mainwindow/conn_online.png"),
              QPixmap(":/mainwindow/conn_none.png")};
    ILunit = {QPixmap(":/mainwindow/unit_iocard.png"), QPixmap(":/mainwindow/unit_desk.png")};
    helpGlyph = QPixmap(":/mainwindow/help_glyph.png");
}

// Only panel 0 is drawn here. csConnected picks picture 1, csSearching picks picture 0 and any
// other state picks picture 2. Each repaint also brings the master controls into line with the
// state.
void TForm1::StatusBar1DrawPanel(QPainter& painter, int panel, const QRect&) {
    if (panel != 0)
        return;
    int picture = 2;
    const int state = ConnectionState.load();
    if (state == csConnected)
        picture = 1;
    else if (state == csSearching)
        picture = 0;
    painter.drawPixmap(0, 0, ILconn[picture]);
    enableMasterControls(state == csConnected);
}

// Records the state and touches only the controls whose enabled state differs, so the call on
// every repaint sets nothing twice. Null controls are skipped.
void TForm1::enableMasterControls(bool enable) {
    masterControlsEnabled_ = enable;
    const std::array<QWidget*, 10> controls = {SPTime,     SPLegalTime, STAddr,     SPChime,
                                               STMDate,    STMTime,     LabelMTime, LabelMDate,
                                               LabelChime, LabelAddr};
    for (QWidget* control : controls)
        if (control != nullptr && control->isEnabled() != enable)
            control->setEnabled(enable);
}

void TForm1::repaintStatusBar() {
    // Also done by the panel's drawing; here so that it holds while the window is not shown.
    enableMasterControls(ConnectionState.load() == csConnected);
    StatusBar1->repaint();
}

// The text goes to panel 2. QProgressBar ignores a progress value outside 0 to 16.
void TForm1::showOperation(const QString& text, int progress) {
    StatusBar1->setPanelText(2, text);
    ProgressBar1->setValue(progress);
}

// The origin text appears only while PanelAX is hidden, but the modified suffix is added either
// way. While the player panel shows, a modified configuration therefore reads " - MODIFIED" alone.
// A default from master 3, for example, reads "DEFAULT Configuration of Master 3".
void TForm1::showConfigOrigin() {
    QString text;
    if (PanelAX->isHidden()) {
        switch (ConfigOrigin.load()) {
            case coDefault:
                text = kDefaultOriginText + QString::number(DefaultMasterAddress.load());
                break;
            case coMaster:
                // Only the bits in addressMask are shown as the master address.
                text = kMasterOriginText +
                       QString::number(ConfigMasterAddress.load() & MasterFlags::addressMask);
                break;
            case coFile:
                text = kFileOriginText;
                break;
            // An unknown origin leaves the text empty.
            default:
                break;
        }
    }
    if (ConfigModified.load() != 0)
        text += kModifiedText;
    StatusBar1->setPanelText(3, text);
}

// Returns the text stored for the panel, such as panel 2's operation text or panel 3's
// configuration origin.
QString TForm1::statusPanelText(int panel) const {
    return StatusBar1->panelText(panel);
}
