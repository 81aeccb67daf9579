// TForm2: the "IN/OUT logic" page: per I/O line its input level, edge buttons and priority and its
// output logic, written straight into the line's byte of editImage.
#include "data/dati.h"
#include "editor/config.h"
#include "editor/io_logic.h"
#include "editor/sheet_parts.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"

namespace {

// A linear search that returns the sender's position, or -1 if it is none of these controls. Each
// click handler uses the -1 to ignore foreign senders.
template <std::size_t N, class T>
int indexOf(const std::array<T*, N>& controls, const QObject* sender) {
    for (std::size_t i = 0; i < N; ++i) {
        if (controls[i] == sender) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Builds one column per I/O line, with rows at tops 10 (level), 35 (rising), 60 (falling), 85
// (priority) and 155 (output). ImgSu and ImgGiu must already be set.
void TForm2::buildInOutPage() {
    // The tag picks the row: 0 for the input header, 1 for the output header. contactRowClick maps
    // it to inputNegative or outputNegative.
    const auto header = [this](const char* name, const char* caption, int top, int tag) {
        kv::StaticText* text = editor::newText(TSinout, QString::fromLatin1(caption),
                                               QRect(30, top, 75, 21), editor::cellLook());
        text->setObjectName(name);
        text->setTag(tag);
        connect(text, &kv::StaticText::clicked, this, [this](QObject* s) { contactRowClick(s); });
        return text;
    };
    const auto cell = [this](int k, int top, const QString& caption,
                             void (TForm2::*handler)(QObject*)) {
        kv::StaticText* text = editor::newText(TSinout, caption, editor::gridCell(k, top),
                                               editor::cellLook(kv::clWhite));
        text->setCursor(Qt::PointingHandCursor);
        connect(text, &kv::StaticText::clicked, this,
                [this, handler](QObject* s) { (this->*handler)(s); });
        return text;
    };
    const auto edgeButton = [this](int k, int top, int group, const QPixmap& glyph,
                                   void (TForm2::*handler)(QObject*)) {
        auto* button = new kv::SpeedButton(TSinout);
        button->setGeometry(editor::gridCell(k, top));
        button->setGroupIndex(group);
        button->setAllowAllUp(true);
        button->setGlyph(glyph);
        button->setGlyphLayout(kv::SpeedButton::GlyphLayout::Bottom);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &kv::SpeedButton::clicked, this,
                [this, button, handler] { (this->*handler)(button); });
        return button;
    };

    InContactHeader = header("InContactHeader", "In contact", 10, 0);
    for (int k = 0; k < kIoLineCount; ++k) {
        const auto i = std::size_t(k);
        InLevelCells[i] = cell(k, 10, QString::number(k + 1), &TForm2::logicCellClick);
        RisingButtons[i] = edgeButton(k, 35, 2 * k + 1, ImgSu, &TForm2::risingEdgeClick);
        FallingButtons[i] = edgeButton(k, 60, 2 * k + 2, ImgGiu, &TForm2::fallingEdgeClick);
        InPtyCells[i] = cell(k, 85, QString::number(k / 6 + 1), &TForm2::inPtyClick);
    }
    OutContactHeader = header("OutContactHeader", "Out contact", 155, 1);
    for (int k = 0; k < kIoLineCount; ++k) {
        OutLogicCells[std::size_t(k)] =
            cell(k, 155, QString::number(k + 1), &TForm2::logicCellClick);
    }
}

// Repaints every control of the page from the bytes. showIoLine may store priority 1 in place of 0
// while painting.
void TForm2::showIoLogic() {
    const editor::IoLines lines = editor::ioLines(editImage);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const editor::IoLineShown shown = editor::showIoLine(lines[i]);
        InLevelCells[i]->setColor(editor::colorOf(shown.level));
        RisingButtons[i]->setDown(shown.risingDown);
        FallingButtons[i]->setDown(shown.fallingDown);
        InPtyCells[i]->setText(QString::number(shown.priority));
        OutLogicCells[i]->setColor(editor::colorOf(shown.output));
    }
}

// Toggles the negative bit for the whole row, repaints all lines from the bytes, and marks the
// editor changed.
void TForm2::contactRowClick(QObject* Sender) {
    const auto* header = qobject_cast<const kv::StaticText*>(Sender);
    if (header == nullptr) {
        return;
    }
    editor::toggleContactRow(editor::ioLines(editImage), header->tag() == 0
                                                             ? IoLogicBits::inputNegative
                                                             : IoLogicBits::outputNegative);
    showIoLogic();
    EditorModified = 1;
}

// The next state is derived from the cell's current colour, not from the byte. A level click also
// releases both edge buttons, because levelCellClicked clears both edge bits.
void TForm2::logicCellClick(QObject* Sender) {
    const editor::IoLines lines = editor::ioLines(editImage);
    if (const int i = indexOf(InLevelCells, Sender); i >= 0) {
        kv::StaticText* cell = InLevelCells[std::size_t(i)];
        const editor::CellState next =
            editor::nextLogicCellState(editor::cellStateOf(cell->color()));
        cell->setColor(editor::colorOf(next));
        RisingButtons[std::size_t(i)]->setDown(false);
        FallingButtons[std::size_t(i)]->setDown(false);
        lines[std::size_t(i)] = editor::levelCellClicked(lines[std::size_t(i)], next);
    } else if (const int o = indexOf(OutLogicCells, Sender); o >= 0) {
        kv::StaticText* cell = OutLogicCells[std::size_t(o)];
        const editor::CellState next =
            editor::nextLogicCellState(editor::cellStateOf(cell->color()));
        cell->setColor(editor::colorOf(next));
        lines[std::size_t(o)] = editor::outputCellClicked(lines[std::size_t(o)], next);
    } else {
        return;
    }
    // Reached only when one of the two rows matched the sender.
    EditorModified = 1;
}

namespace {

// Shared by both edge rows: buttons is the clicked row and others is the opposite row. The clicked
// button's down state is read after the click has toggled it.
void edgeClick(TForm2& form, QObject* sender, std::array<kv::SpeedButton*, kIoLineCount>& buttons,
               const std::array<kv::SpeedButton*, kIoLineCount>& others, std::uint8_t edgeBit) {
    const int i = indexOf(buttons, sender);
    if (i < 0) {
        return;
    }
    const auto at = std::size_t(i);
    // A reference into the image, so the new byte is written in place.
    std::uint8_t& line = editor::ioLines(editImage)[at];
    const editor::EdgeClick click =
        editor::edgeButtonClicked(line, edgeBit, buttons[at]->down(), others[at]->down());
    line = click.line;
    // level is empty when the cell keeps its colour, namely after a release while the other edge
    // is still down.
    if (click.level) {
        form.InLevelCells[at]->setColor(editor::colorOf(*click.level));
    }
    form.EditorModified = 1;
}

}  // namespace

void TForm2::risingEdgeClick(QObject* Sender) {
    edgeClick(*this, Sender, RisingButtons, FallingButtons, IoLogicBits::risingEdge);
}

void TForm2::fallingEdgeClick(QObject* Sender) {
    edgeClick(*this, Sender, FallingButtons, RisingButtons, IoLogicBits::fallingEdge);
}

// Steps the priority shown in the cell, 1..7 and then back to 1. The new value is written into the
// byte's priority field and the other bits are kept.
void TForm2::inPtyClick(QObject* Sender) {
    const int i = indexOf(InPtyCells, Sender);
    if (i < 0) {
        return;
    }
    kv::StaticText* cell = InPtyCells[std::size_t(i)];
    const int p = editor::nextIoPriority(cell->text().toInt());
    std::uint8_t& line = editor::ioLines(editImage)[std::size_t(i)];
    line = editor::withIoPriority(line, p);
    cell->setText(QString::number(p));
    EditorModified = 1;
}
