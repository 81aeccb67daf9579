// TForm1: the controls of the message player's panel PanelAX.
#include <QComboBox>
#include <QLabel>

#include "mainwindow/form1.h"
#include "platform/gui/help_button.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/win_color.h"

// Fills PanelAX with the clock, SD card, message list, play and legal-time controls. Installing
// the filter lets eventFilter keep Label1 along the bottom edge whenever PanelAX is resized.
void TForm1::placePlayerPanel() {
    PanelAX->setColor(kv::clBtnFace);
    PanelAX->installEventFilter(this);
    createLabel(PanelAX, "LabelMsgDate", "VRAX Date", 150, 20, 100, 13);
    STMsgDate = createValueText(PanelAX, "STMsgDate", 150, 40, 100, 20, kv::clWhite);
    createLabel(PanelAX, "LabelMsgTime", "VRAX Time", 250, 20, 100, 13);
    STMsgTime = createValueText(PanelAX, "STMsgTime", 250, 40, 100, 20, kv::clWhite);
    SPAlign =
        createSpeedButton(PanelAX, "SPAlign", "Align Date and Time with PC", 150, 60, 200, 20, 0);
    // Three unlabelled value texts, stacked 25 px apart at x 50.
    STMsgSD = createValueText(PanelAX, "STMsgSD", 50, 120, 150, 20, kv::clWhite);
    STMsgTelk = createValueText(PanelAX, "STMsgTelk", 50, 145, 150, 20, kv::clWhite);
    STMsgNum = createValueText(PanelAX, "STMsgNum", 50, 170, 150, 20, kv::clWhite);
    createLabel(PanelAX, "LabelMsgList", "Message list", 50, 200, 150, 13);
    CBMsgList = new QComboBox(PanelAX);
    CBMsgList->setObjectName("CBMsgList");
    CBMsgList->setGeometry(50, 213, 150, 21);
    SPstartHP = createSpeedButton(PanelAX, "SPstartHP", "PLAY HeadPhone >", 50, 234, 150, 20, 2);
    // Both play buttons start disabled, and so does SPLegalUpdate below.
    SPstartHP->setEnabled(false);
    SPstartCh = createSpeedButton(PanelAX, "SPstartCh", "PLAY Channels >", 50, 254, 150, 20, 3);
    SPstartCh->setEnabled(false);
    SPMsgLegal =
        createSpeedButton(PanelAX, "SPMsgLegal", "Disable summer legal time", 275, 120, 200, 20, 6);
    STMsgLegalRel = createValueText(PanelAX, "STMsgLegalRel", 275, 150, 200, 20, kv::clWhite);
    // Starts with empty text and wraps its words inside a 200 x 50 box under STMsgLegalRel.
    LabelLegalW = createLabel(PanelAX, "LabelLegalW", QString(), 275, 170, 200, 50);
    LabelLegalW->setWordWrap(true);
    LabelLegalW->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SPLegalUpdate = createSpeedButton(PanelAX, "SPLegalUpdate", "Update summer legal time file",
                                      275, 220, 200, 20, 5);
    SPLegalUpdate->setEnabled(false);

    Label1 = new QLabel(
        QStringLiteral(
            "WARNING: before inserting and removing the SD card turn off the equipment !!!"),
        PanelAX);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette infoPalette = Label1->palette();
    // The background is the info colour, resolved against the label's own palette;
    // autoFillBackground makes it visible.
    infoPalette.setColor(QPalette::Window, kv::resolveColor(kv::clInfoBk, infoPalette));
    Label1->setPalette(infoPalette);
    // Fixing the height from the size hint gives eventFilter a stable height to subtract when it
    // moves the strip.
    Label1->setFixedHeight(Label1->sizeHint().height());
    // Placed for the panel's current size here; eventFilter handles later resizes.
    Label1->setGeometry(0, PanelAX->height() - Label1->height(), PanelAX->width(),
                        Label1->height());

    // Each click handler receives its own button as the sender.
    connect(SPAlign, &kv::SpeedButton::clicked, this, [this] { SPAlignClick(SPAlign); });
    connect(SPMsgLegal, &kv::SpeedButton::clicked, this, [this] { SPMsgLegalClick(SPMsgLegal); });
    connect(SPstartHP, &kv::SpeedButton::clicked, this, [this] { SPstartHPClick(SPstartHP); });
    connect(SPstartCh, &kv::SpeedButton::clicked, this, [this] { SPstartChClick(SPstartCh); });
    connect(SPLegalUpdate, &kv::SpeedButton::clicked, this,
            [this] { SPLegalUpdateClick(SPLegalUpdate); });

    LabelLegalW->setText(QString());
    // Clears the player panel's edit flags once its controls exist.
    EditFlags.editPlayerClock = 0;
    EditFlags.editPlayerLegalTime = 0;
    EditFlags.editPlayHeadphone = 0;
    EditFlags.editLegalUpdate = 0;
    // PanelAX never goes through placePanel, so its help button is placed here at the top-left
    // corner rather than at x 280.
    BbLegal->move(3, 3);
    BbLegal->raise();
}
