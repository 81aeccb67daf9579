// TForm1: the unit panel with its 16 rows (icon, name and address, priority and line).
#include <QLabel>

#include "mainwindow/form1.h"
#include "mainwindow/row_cell_style.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"
#include "platform/gui/vcl_panel.h"

namespace {

constexpr std::uint32_t kRedTint = 0xEFEFFF;

}  // namespace

// The look shared by the run-time row texts (unit rows, matrix cells and headers, groups).
void styleRowCell(kv::StaticText* cell) {
    cell->setColor(kv::clActiveBorder);
    cell->setBorderStyle(kv::StaticText::Border::Sunken);
}

void TForm1::buildUnitPanel() {
    // Row i sits at top = 45 + 15i, so the last row (i = 15) is at 270. The icon is at x 35, the
    // name at x 55 and the priority at x 215.
    for (int i = 0; i < 16; ++i) {
        const int top = 45 + 15 * i;
        auto* name = new kv::StaticText(PanelUnit);
        auto* priority = new kv::StaticText(PanelUnit);
        auto* icon = new QLabel(PanelUnit);
        name->setObjectName(QStringLiteral("UnitName%1").arg(i + 1));
        priority->setObjectName(QStringLiteral("UnitPty%1").arg(i + 1));
        icon->setObjectName(QStringLiteral("UnitIcon%1").arg(i + 1));

        connect(name, &kv::StaticText::doubleClicked, this,
                [this](kv::StaticText* sender) { changeNameUnit(sender); });
        // Names read "Unit (1)" to "Unit (16)". The tag is i + 1, so unit tags are one-based,
        // unlike the zero-based matrix cell tags.
        name->setText(QStringLiteral("Unit (%1)").arg(i + 1));
        name->setTag(i + 1);
        name->setGeometry(55, top, 160, 15);
        styleRowCell(name);

        // The priority text starts empty.
        priority->setGeometry(215, top, 50, 15);
        priority->setAlignment(Qt::AlignHCenter);
        styleRowCell(priority);

        icon->setGeometry(35, top, 20, 15);

        name->show();
        priority->show();
        // The icon ends up hidden, as do all sixteen.
        icon->show();
        icon->hide();
        UnitNameLabels[i] = name;
        UnitPtyLabels[i] = priority;
        UnitIcons[i] = icon;
    }
    // The column headers sit at y 32, just above the first row, in the same columns as the icon,
    // name and priority.
    createLabel(PanelUnit, "LabelUnitIco", "Ico", 35, 32, 0, 0);
    createLabel(PanelUnit, "LabelUnitList", "Mic/card units (addr.)", 55, 32, 0, 0);
    createLabel(PanelUnit, "LabelUnitPty", "Pty/Line", 215, 32, 0, 0);
    placePanel(PanelUnit, 230, 100, 305, 330, kRedTint, BbUnit, 280);
}
