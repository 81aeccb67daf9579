// TForm2: the mask grid of pages 0..3 with its row headers, and the two value cells with their
// dialogs (the output-event dialog also serves the timer page's cell).
#include <QCursor>
#include <QTabWidget>

#include "data/dati.h"
#include "editor/config.h"
#include "editor/sheet_parts.h"
#include "editor/value_cells.h"
#include "platform/gui/static_text.h"

namespace {

// Master row r starts at top 10 + 27·r: 10, 37, 64 and so on.
constexpr int kRowPitch = 27;

}  // namespace

// One widget holds the grid and both value cells for pages 0..3. The cells stay the same and only
// the record behind them changes, since shownRecord chooses it from CurPage.
void TForm2::buildMaskGrid() {
    SharedControls = new QWidget(TSunits);
    SharedControls->setObjectName("SharedControls");
    // As large as the page control: the sheet it lies on clips it to its own size.
    SharedControls->setGeometry(0, 0, Page->width(), Page->height());
    // Each row header's tag holds its master number, which masterRowClick checks before using it.
    for (int r = 0; r < kMasterCount; ++r) {
        const int top = 10 + kRowPitch * r;
        kv::StaticText* header =
            editor::newText(SharedControls, QStringLiteral("Master ") + QString::number(r),
                            QRect(140, top, 75, 21), editor::cellLook(kv::clBtnFace));
        header->setObjectName(QStringLiteral("MasterRowHeader%1").arg(r));
        header->setTag(r);
        connect(header, &kv::StaticText::clicked, this, [this](QObject* s) { masterRowClick(s); });
        MasterRowHeaders[std::size_t(r)] = header;
        // Cell c carries the caption c+1, so the columns read 1..kMaskBits.
        for (int c = 0; c < kMaskBits; ++c) {
            kv::StaticText* cell =
                editor::newText(SharedControls, QString::number(c + 1), editor::gridCell(c, top),
                                editor::cellLook(editor::kCellWhite));
            cell->setCursor(Qt::PointingHandCursor);
            connect(cell, &kv::StaticText::clicked, this, [this](QObject* s) { cellClick(s); });
            MaskCells[std::size_t(r)][std::size_t(c)] = cell;
        }
    }
}

// On the vox page this cell holds a priority; on the key and message-event pages it holds a
// message number (see changeMsgPty).
void TForm2::buildMsgCell() {
    ValueCaption = editor::newText(SharedControls, QStringLiteral("Message"), QRect(10, 79, 75, 21),
                                   editor::cellLook());
    ValueCaption->setObjectName("ValueCaption");
    ValueCell = editor::newText(SharedControls, QStringLiteral("0"), QRect(85, 79, 40, 21),
                                editor::cellLook(kv::clWhite));
    ValueCell->setObjectName("ValueCell");
    ValueCell->setCursor(Qt::PointingHandCursor);
    connect(ValueCell, &kv::StaticText::clicked, this, [this](QObject* s) { changeMsgPty(s); });
}

// The output-event cell sits on the row above the message cell (top 56 against 79).
void TForm2::buildOutEventCell() {
    OutEventCaption = editor::newText(SharedControls, QStringLiteral("Output event"),
                                      QRect(10, 56, 75, 21), editor::cellLook());
    OutEventCaption->setObjectName("OutEventCaption");
    OutEventCell = editor::newText(SharedControls, QStringLiteral("0"), QRect(85, 56, 40, 21),
                                   editor::cellLook(kv::clWhite));
    OutEventCell->setObjectName("OutEventCell");
    OutEventCell->setCursor(Qt::PointingHandCursor);
    connect(OutEventCell, &kv::StaticText::clicked, this, [this](QObject* s) { changeNumOut(s); });
}

void TForm2::finishBuild() {}

// A list item i maps to event i+1, and the reset item maps to its own record. The timer and IN/OUT
// pages get an empty span, which cellClick checks for.
std::span<std::uint8_t> TForm2::shownRecord() {
    switch (CurPage) {
        case pgUnits:
            return editImage.keyRecord(CurUnit, CurKey);
        case pgVox:
            return editImage.voxRecord(CurVox);
        case pgMsgEvents:
            return editImage.msgEvent(CurMsgEvent + 1);
        case pgOutEvents:
            if (CurOutEvent == kResetItem) {
                return editImage.resetEvent();
            }
            return editImage.outEvent(CurOutEvent + 1);
        default:
            return {};
    }
}

// Pages 0..2 always use the zone grid. Only the out-event page switches between the reset and the
// output-event layouts.
editor::GridKind TForm2::gridKind() const {
    if (CurPage != pgOutEvents) {
        return editor::GridKind::Zones;
    }
    return CurOutEvent == kResetItem ? editor::GridKind::Reset : editor::GridKind::OutEvent;
}

void TForm2::showZoneMask(std::span<const std::uint8_t> record) {
    for (int r = 0; r < kMasterCount; ++r) {
        for (int c = 0; c < kMaskBits; ++c) {
            const editor::CellState state =
                editor::gridCellState(record, editor::GridKind::Zones, r, c);
            MaskCells[std::size_t(r)][std::size_t(c)]->setColor(editor::colorOf(state));
        }
    }
}

// The "Unaffected out" legend is hidden for the reset grid, which has no unaffected state.
void TForm2::showOutMask(std::span<const std::uint8_t> record) {
    const editor::GridKind kind = gridKind();
    UnaffectedLegend->setVisible(kind != editor::GridKind::Reset);
    for (int r = 0; r < kMasterCount; ++r) {
        for (int c = 0; c < kMaskBits; ++c) {
            const editor::CellState state = editor::gridCellState(record, kind, r, c);
            MaskCells[std::size_t(r)][std::size_t(c)]->setColor(editor::colorOf(state));
        }
    }
}

// Finds the clicked cell by a full scan of the grid. The next state comes from its current colour
// and the grid kind, and is written into the record at that row and column.
void TForm2::cellClick(QObject* Sender) {
    const std::span<std::uint8_t> record = shownRecord();
    if (record.empty()) {
        return;
    }
    for (int r = 0; r < kMasterCount; ++r) {
        for (int c = 0; c < kMaskBits; ++c) {
            kv::StaticText* cell = MaskCells[std::size_t(r)][std::size_t(c)];
            if (cell != Sender) {
                continue;
            }
            const editor::GridKind kind = gridKind();
            const editor::CellState next =
                editor::nextGridCellState(editor::cellStateOf(cell->color()), kind);
            cell->setColor(editor::colorOf(next));
            editor::writeGridCell(record, kind, r, c, next);
            EditorModified = 1;
            return;
        }
    }
}

void TForm2::masterRowClick(QObject* Sender) {
    if (CurPage > pgMsgEvents) {
        return;  // the out events' rows have no all-set
    }
    const auto* header = qobject_cast<const kv::StaticText*>(Sender);
    // The tag is used as a row index, so out-of-range values are dropped.
    if (header == nullptr || header->tag() < 0 || header->tag() >= kMasterCount) {
        return;
    }
    const std::span<std::uint8_t> record = shownRecord();
    editor::toggleZoneRow(record, header->tag());
    showZoneMask(record);
    EditorModified = 1;
}

// The timer page uses its own cell SToe and the current timer record, while pages 0..2 use the
// shown record's output-event byte. The answer's value is always stored, but the editor is marked
// changed only when the dialog reports a change.
void TForm2::changeNumOut(QObject*) {
    kv::StaticText* cell = CurPage == pgTimer ? SToe : OutEventCell;
    std::uint8_t* field = nullptr;
    switch (CurPage) {
        case pgUnits:
        case pgVox:
        case pgMsgEvents:
            field = &shownRecord()[KeyField::outEvent];
            break;
        case pgTimer:
            field = &editImage.timerEvent(CurTimer + 1)[TimerField::outEvent];
            break;
        default:
            return;  // the out events have no output event
    }
    if (cell == nullptr) {
        return;
    }
    // The dialog starts from the value shown in the cell, not from the byte.
    const editor::CellAnswer answer =
        editor::askCellValue(editor::kOutEventDialog, editor::offeredValue(cell->text()));
    if (answer.changed) {
        EditorModified = 1;
    }
    cell->setText(editor::outEventText(answer.value));
    cell->setColor(editor::outEventShowsReset(answer.value) ? kv::clRed : kv::clWhite);
    *field = static_cast<std::uint8_t>(answer.value);
}

// On the vox page this asks for a priority and offers the cell text unchanged. On the key and
// message-event pages it asks for a message number.
void TForm2::changeMsgPty(QObject*) {
    if (CurPage > pgMsgEvents) {
        return;
    }
    const bool priority = CurPage == pgVox;
    const editor::CellAnswer answer = editor::askCellValue(
        priority ? editor::kPriorityDialog : editor::kMsgNumberDialog,
        priority ? ValueCell->text() : editor::offeredValue(ValueCell->text()));
    if (answer.changed) {
        EditorModified = 1;
    }
    // The cell is repainted in the same format that the show functions use for the page.
    ValueCell->setText(priority ? QString::number(answer.value)
                                : editor::msgNumberText(answer.value));
    shownRecord()[KeyField::msgNumber] = static_cast<std::uint8_t>(answer.value);
}
