// TForm1 as the view of the name lists: unit captions, cell hints and music source names.
#include "mainwindow/dbl_click_label.h"
#include "mainwindow/drop_down_combo.h"
#include "mainwindow/form1.h"
#include "platform/gui/static_text.h"

// The index is zero-based, so index 0 is the row first captioned "Unit (1)". Indexes out of range
// are ignored, and the three hint setters below behave the same way.
void TForm1::setUnitCaption(int index, const QString& caption) {
    if (index >= 0 && index < int(UnitNameLabels.size()))
        UnitNameLabels[index]->setText(caption);
}

// The index is the zero-based cell slot, so cell n takes index n - 1.
void TForm1::setZoneHint(int index, const QString& name) {
    if (index >= 0 && index < int(ZoneCells.size()))
        ZoneCells[index]->setToolTip(name);
}

void TForm1::setOutputHint(int index, const QString& name) {
    if (index >= 0 && index < int(OutCells.size()))
        OutCells[index]->setToolTip(name);
}

void TForm1::setInputHint(int index, const QString& name) {
    if (index >= 0 && index < int(InCells.size()))
        InCells[index]->setToolTip(name);
}

// Replaces the combo's items, in order, with the given names. MusicSourceLabels is indexed without
// a check, so each of its kMusicNameCount slots must already hold a label.
void TForm1::setMusicNames(const std::array<QString, kMusicNameCount>& names) {
    CbMusicAtt->clear();
    for (int i = 0; i < kMusicNameCount; ++i) {
        MusicSourceLabels[i]->setText(names[i]);
        CbMusicAtt->addItem(names[i]);
    }
}
