// TForm2: the record views of pages 0..3 and the key list. Each takes its list's selection into
// the current-item field, repairs the record's out-of-range values silently (the editor is not
// marked modified) and paints the grid and the value cells from editImage.
#include <QComboBox>
#include <QSignalBlocker>

#include "data/dati.h"
#include "editor/config.h"
#include "editor/record_views.h"
#include "editor/value_cells.h"
#include "platform/gui/static_text.h"

namespace {

void showOutEventValue(kv::StaticText* cell, int value) {
    cell->setText(editor::outEventText(value));
    cell->setColor(editor::outEventShowsReset(value) ? kv::clRed : kv::clWhite);
}

}  // namespace

void TForm2::showKey() {
    CurUnit = std::min(selectedIndex(CBUnit), kUnitCount - 1);
    CurKey = std::min(selectedIndex(CBKey), kKeysPerUnit - 1);
    showKeyFields(editImage.keyRecord(CurUnit, CurKey));
}

void TForm2::showVox() {
    CurVox = std::min(selectedIndex(CBVox), kVoxCount - 1);
    const auto record = editImage.voxRecord(CurVox);
    showZoneMask(record);
    editor::repairVoxRecord(record);
    ValueCell->setText(QString::number(record[VoxField::priority]));
    showOutEventValue(OutEventCell, record[VoxField::outEvent]);
}

void TForm2::showMsgEvent() {
    CurMsgEvent = std::min(selectedIndex(CBMsg1), kMsgEventCount - 1);
    showKeyFields(editImage.msgEvent(CurMsgEvent + 1));
}

void TForm2::showKeyFields(std::span<std::uint8_t, kKeyRecordSize> record) {
    showZoneMask(record);
    editor::repairKeyRecord(record);
    ValueCell->setText(editor::msgNumberText(record[KeyField::msgNumber]));
    showOutEventValue(OutEventCell, record[KeyField::outEvent]);
}

void TForm2::showOutEvent() {
    CurOutEvent = std::min(selectedIndex(CBOut), kResetItem);
    const std::span<std::uint8_t> record = shownRecord();
    showOutMask(record);
    ValueCell->setText(QString());
    OutEventCell->setText(QString());
    editor::clearOutEventReserved(record);
}

void TForm2::fillKeyCombo(int unit, int key) {
    const QSignalBlocker quiet(CBKey);
    CBKey->clear();
    CBKey->addItems(editor::keyComboItems(unit));
    CBKey->setCurrentIndex(key);
}
