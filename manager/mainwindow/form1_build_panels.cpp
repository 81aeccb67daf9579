// TForm1: the panel builder's frame: the panels with their pictures and help buttons, the value
// box and the order of the builders.
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include "mainwindow/form1.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_geometry.h"
#include "platform/gui/help_button.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/win_color.h"

namespace {

// One row per panel. The member pointers let createPanels write the form's panel and button
// fields, and let prepareHelpButtons read them back, from the same table.
struct PanelDef {
    kv::VclPanel* TForm1::*panel;
    const char* name;
    // Index into Images. The picture's object name uses the same number, as in "Image7".
    int image;  // ImageN
    const char* pictureFile;
    const char* hint;
    THelpButton* TForm1::*button;
    const char* buttonName;
    int helpContext;
};

// In the order in which the builder prepares the help buttons.
const PanelDef kPanels[] = {
    {&TForm1::PanelMusic, "PanelMusic", 1, "panel_music.png", "Music input frame", &TForm1::BbMusic,
     "BbMusic", 3003},
    {&TForm1::PanelSpeech, "PanelSpeech", 2, "panel_speech.png", "Speech input frame",
     &TForm1::BbSpeech, "BbSpeech", 3004},
    {&TForm1::PanelVox, "PanelVox", 3, "panel_vox.png", "Vox input frame", &TForm1::BbVox, "BbVox",
     3005},
    {&TForm1::PanelIn, "PanelIn", 6, "panel_in.png", "Digital input frame", &TForm1::BbIn, "BbIn",
     3001},
    {&TForm1::PanelUnit, "PanelUnit", 5, "panel_unit.png", "Unit frame", &TForm1::BbUnit, "BbUnit",
     3010},
    {&TForm1::PanelMuSel, "PanelMuSel", 4, "panel_musel.png", "Music selection frame",
     &TForm1::BbMuSel, "BbMuSel", 3011},
    {&TForm1::PanelSlave, "PanelSlave", 7, "panel_slave.png", "Zone frame", &TForm1::BbSlave,
     "BbSlave", 3006},
    {&TForm1::PanelOut, "PanelOut", 8, "panel_out.png", "Digital output frame", &TForm1::BbOut,
     "BbOut", 3007},
    {&TForm1::PanelGroup, "PanelGroup", 10, "panel_group.png", "Group frame", &TForm1::BbGroup,
     "BbGroup", 3008},
    {&TForm1::PanelAtt, "PanelAtt", 9, "panel_att.png", "Active source frame", &TForm1::BbAtt,
     "BbAtt", 3009},
    {&TForm1::PanelAddr, "PanelAddr", 11, "panel_addr.png", "Master connection frame",
     &TForm1::BbAddr, "BbAddr", 3002},
    {&TForm1::PanelAX, "PanelAX", 0, nullptr, nullptr, &TForm1::BbLegal, "BbLegal", 5000},
};

}  // namespace

// Creates Panel1 as the central widget. For each table row it then creates a borderless panel, an
// optional picture and a help button, storing each in the form's fields. Positions and colours are
// left to placePanel. The event filter lets eventFilter follow Panel1's resizes.
void TForm1::createPanels() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->resize(kPanelGridWidth, kPanelGridHeight);
    Panel1->installEventFilter(this);
    setCentralWidget(Panel1);
    for (const PanelDef& def : kPanels) {
        auto* panel = new kv::VclPanel(Panel1);
        panel->setObjectName(def.name);
        panel->setBevelOuter(kv::BevelCut::None);
        // The later builders reach the panels only through these fields, so this must run before
        // any of them.
        this->*def.panel = panel;
        // Only the PanelAX row has no picture file, so it gets no picture and writes no entry into
        // Images.
        if (def.pictureFile != nullptr) {
            auto* picture = new QLabel(panel);
            picture->setObjectName(QStringLiteral("Image%1").arg(def.image));
            // The picture is loaded from the Qt resource tree. A missing file gives a null pixmap
            // and an empty label rather than an error.
            picture->setPixmap(QPixmap(QStringLiteral(":/mainwindow/") + def.pictureFile));
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            picture->setToolTip(QString::fromLatin1(def.hint));
            Images[def.image] = picture;
        }
        // The help context is fixed here, and prepareHelpButtons later reads it back through
        // HelpContext().
        this->*def.button = new THelpButton(panel, def.buttonName, def.helpContext);
    }
}

// Sets the panel's geometry and colour and puts its help button at (buttonLeft, 3) above its
// siblings. It then scans all of Images, skipping null entries, and stretches each picture owned
// by this panel to the full size behind the other children.
void TForm1::placePanel(kv::VclPanel* panel, int left, int top, int width, int height,
                        std::uint32_t colour, THelpButton* button, int buttonLeft) {
    panel->setGeometry(left, top, width, height);
    panel->setColor(colour);
    button->move(buttonLeft, 3);
    button->raise();
    for (QLabel* picture : Images) {
        if (picture != nullptr && picture->parentWidget() == panel) {
            picture->setGeometry(0, 0, width, height);
            picture->lower();
        }
    }
}

// A positive width gives a fixed geometry. A width of 0 or less only moves the label and shrinks
// it to its text, and the height is then ignored.
QLabel* TForm1::createLabel(QWidget* parent, const char* name, const QString& caption, int left,
                            int top, int width, int height) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text shows characters such as < and & in captions literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    if (width > 0)
        label->setGeometry(left, top, width, height);
    else {
        label->move(left, top);
        label->adjustSize();
    }
    return label;
}

kv::StaticText* TForm1::createValueText(QWidget* parent, const char* name, int left, int top,
                                        int width, int height, std::uint32_t colour) {
    auto* text = new kv::StaticText(parent);
    text->setObjectName(name);
    text->setGeometry(left, top, width, height);
    text->setAlignment(Qt::AlignHCenter);
    text->setColor(colour);
    text->setBevelOuter(kv::BevelCut::Lowered);
    text->setBorderStyle(kv::StaticText::Border::Sunken);
    return text;
}

// Passes the caller's group index through, and turns on allow-all-up for every button made here.
kv::SpeedButton* TForm1::createSpeedButton(QWidget* parent, const char* name,
                                           const QString& caption, int left, int top, int width,
                                           int height, int group) {
    auto* button = new kv::SpeedButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, top, width, height);
    button->setGroupIndex(group);
    button->setAllowAllUp(true);
    return button;
}

// createPanels must come first, because every later step uses the panel fields. ProgressBar1,
// StatusBar1 and helpGlyph must already exist, since this method moves the progress bar and
// prepareHelpButtons uses the glyph.
void TForm1::buildPanels() {
    createPanels();
    setMasterSize();
    // Moves the progress bar from the form into the status bar at (105, 8).
    ProgressBar1->setParent(StatusBar1);
    ProgressBar1->move(105, 8);
    ProgressBar1->show();
    // PanelAX covers all of Panel1 but starts lowered and hidden, so the other panels show.
    PanelAX->lower();
    PanelAX->setGeometry(Panel1->rect());
    PanelAX->hide();
    buildVolumePanels();
    buildUnitPanel();
    buildSlavePanel();
    buildOutPanel();
    buildInPanel();
    placeStatusPanels();
    placePlayerPanel();
    createValueImage();
    prepareHelpButtons();
}

void TForm1::createValueImage() {
    // A 20 x 16 yellow box with a black border, shown in a label that ends up hidden at (150,
    // 100).
    QPixmap box(20, 16);
    box.fill(kv::fromWindowsColor(kv::clYellow));
    QPainter painter(&box);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 19, 15);  // the pen's outline of the rectangle (0, 0)-(20, 16)
    painter.end();
    ValueImage = new QLabel(this);
    ValueImage->setObjectName("ValueImage");
    ValueImage->setGeometry(150, 100, 20, 16);
    ValueImage->setPixmap(box);
    ValueImage->show();
    ValueImage->hide();
}

void TForm1::prepareHelpButtons() {
    // Every help button loses its text and shows helpGlyph. A click shows help for that button's
    // own context, and leaving the button calls BbMusicMouseLeave with it.
    for (const PanelDef& def : kPanels) {
        THelpButton* button = this->*def.button;
        button->setIcon(QIcon(helpGlyph));
        button->setIconSize(helpGlyph.size());
        button->setText(QString());
        connect(button, &QToolButton::clicked, this,
                [this, button] { showHelp(button->HelpContext()); });
        connect(button, &THelpButton::mouseLeft, this,
                [this, button] { BbMusicMouseLeave(button); });
    }
}

// When blocksInput returns true, the event is swallowed and the resize tracking below is skipped
// for that event.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (blocksInput(watched, event))
        return true;
    // PanelAX fills Panel1 in both layouts; its warning line stays at its bottom.
    if (watched == Panel1 && event->type() == QEvent::Resize) {
        PanelAX->setGeometry(Panel1->rect());
    } else if (watched == PanelAX && event->type() == QEvent::Resize && Label1 != nullptr) {
        Label1->setGeometry(0, PanelAX->height() - Label1->height(), PanelAX->width(),
                            Label1->height());
    }
    return QMainWindow::eventFilter(watched, event);
}
