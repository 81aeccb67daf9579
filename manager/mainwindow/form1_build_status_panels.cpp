// TForm1: the active-source, slave-group, master address and clock, and music selection panels.
#include <QLabel>

#include "mainwindow/drop_down_combo.h"
#include "mainwindow/form1.h"
#include "mainwindow/row_cell_style.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"
#include "platform/gui/vcl_panel.h"

namespace {

constexpr std::uint32_t kRedTint = 0xEFEFFF;
constexpr std::uint32_t kGreenTint = 0xEFFFEF;

}  // namespace

// Lays out four panels. Each block creates its labels and value texts first and calls placePanel
// last, which puts the panel's picture behind them.
void TForm1::placeStatusPanels() {
    // Active source.
    createLabel(PanelAtt, "LabelUnitAtt", "Active source", 40, 20, 100, 20);
    // The active-source values use clCaptionText, while the master panel's values use white.
    STUnitAtt = createValueText(PanelAtt, "STUnitAtt", 40, 40, 100, 20, kv::clCaptionText);
    createLabel(PanelAtt, "LabelPtyAtt", "Pty", 140, 20, 30, 20);
    STPtyAtt = createValueText(PanelAtt, "STPtyAtt", 140, 40, 30, 20, kv::clCaptionText);
    createLabel(PanelAtt, "LabelMsgAtt", "Active message", 170, 20, 95, 20);
    STMsgAtt = createValueText(PanelAtt, "STMsgAtt", 170, 40, 95, 20, kv::clCaptionText);
    placePanel(PanelAtt, 535, 350, 305, 80, kGreenTint, BbAtt, 280);

    // Slave groups.
    createLabel(PanelGroup, "LabelSl", "Slave address", 15, 20, 70, 20);
    createLabel(PanelGroup, "LabelGroup", "Slave group", 15, 40, 70, 20);
    for (int s = 0; s < 6; ++s) {
        // Created with an empty name and then renamed LabelSl0 to LabelSl5. Column s sits at x =
        // 85 + 30s, directly above group cell s.
        QLabel* address = createLabel(PanelGroup, "", QString::number(s), 85 + 30 * s, 20, 30, 20);
        address->setObjectName(QStringLiteral("LabelSl%1").arg(s));
        address->setAlignment(Qt::AlignCenter);
    }
    for (int s = 0; s < 6; ++s) {
        auto* group = new kv::StaticText(PanelGroup);
        group->setObjectName(QStringLiteral("GroupLabel%1").arg(s));
        group->setGeometry(85 + 30 * s, 40, 30, 20);
        // Every group value starts as "0".
        group->setText(QStringLiteral("0"));
        group->setAlignment(Qt::AlignHCenter);
        styleRowCell(group);
        group->show();
        GroupLabels[s] = group;
    }
    placePanel(PanelGroup, 535, 270, 305, 80, kGreenTint, BbGroup, 280);

    // Master address and clock: usable only while a unit is connected.
    LabelAddr = createLabel(PanelAddr, "LabelAddr", "Master address", 50, 10, 100, 13);
    STAddr = createValueText(PanelAddr, "STAddr", 80, 23, 40, 20, kv::clWhite);
    // Double-clicking the address value calls STAddrDblClick with it as the sender.
    connect(STAddr, &kv::StaticText::doubleClicked, this,
            [this](kv::StaticText* sender) { STAddrDblClick(sender); });
    LabelMDate = createLabel(PanelAddr, "LabelMDate", "Master Date", 50, 50, 100, 13);
    STMDate = createValueText(PanelAddr, "STMDate", 50, 63, 100, 20, kv::clWhite);
    SPTime =
        createSpeedButton(PanelAddr, "SPTime", "Align Date and Time with PC", 50, 83, 200, 20, 0);
    SPLegalTime = createSpeedButton(PanelAddr, "SPLegalTime", "Disable summer legal time", 50, 105,
                                    200, 20, 3);
    LabelChime = createLabel(PanelAddr, "LabelChime", "Chime enable", 150, 10, 100, 13);
    SPChime = createSpeedButton(PanelAddr, "SPChime", "OFF", 165, 23, 70, 20, 2);
    LabelMTime = createLabel(PanelAddr, "LabelMTime", "Master Time", 150, 50, 100, 13);
    STMTime = createValueText(PanelAddr, "STMTime", 150, 63, 100, 20, kv::clWhite);
    connect(SPTime, &kv::SpeedButton::clicked, this, [this] { SPTimeClick(SPTime); });
    connect(SPLegalTime, &kv::SpeedButton::clicked, this,
            [this] { SPLegalTimeClick(SPLegalTime); });
    connect(SPChime, &kv::SpeedButton::clicked, this, [this] { SPChimeClick(SPChime); });
    // Starts with all ten master controls disabled. StatusBar1DrawPanel and repaintStatusBar
    // enable them again only while ConnectionState is csConnected.
    enableMasterControls(false);
    EditFlags.editMasterAddress = 0;
    EditFlags.editChime = 0;
    placePanel(PanelAddr, 535, 430, 305, 140, kGreenTint, BbAddr, 280);

    // Music selection.
    createLabel(PanelMuSel, "LabelMusicAtt", "Music source", 50, 30, 115, 13);
    // Starts with five built-in names. setMusicNames later clears the list and refills it.
    CbMusicAtt = new TDropDownCombo(PanelMuSel);
    CbMusicAtt->setObjectName("CbMusicAtt");
    CbMusicAtt->setGeometry(50, 43, 115, 21);
    CbMusicAtt->addItems({"TAPE", "CD", "TUNER", "AUX", "Remote input"});
    // The drop-down and close-up handlers come in pairs. QComboBox::activated fires only on a
    // user's choice, not on programmatic changes.
    connect(CbMusicAtt, &TDropDownCombo::droppedDown, this,
            [this] { CbMusicAttDropDown(CbMusicAtt); });
    connect(CbMusicAtt, &TDropDownCombo::closedUp, this, [this] { CbMusicAttCloseUp(CbMusicAtt); });
    connect(CbMusicAtt, &QComboBox::activated, this, [this] { CbMusicAttChange(CbMusicAtt); });
    // Clears the open-list and edit flags for the music source, and below those for Music on
    // Remote.
    EditFlags.musicListOpen = 0;
    EditFlags.editMusicSource = 0;
    createLabel(PanelMuSel, "LabelMoR", "Music on Remote", 165, 30, 90, 13);
    SPMoR = createSpeedButton(PanelMuSel, "SPMoR", "OFF", 165, 43, 90, 20, 1);
    connect(SPMoR, &kv::SpeedButton::clicked, this, [this] { SPMoRClick(SPMoR); });
    EditFlags.editMusicOnRemote = 0;
    placePanel(PanelMuSel, 230, 0, 305, 100, kRedTint, BbMuSel, 280);
}
