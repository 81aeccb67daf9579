// TForm2: the fixed components of the sheets and of the report row: group labels, legends, the
// IN/OUT page's row labels and bevels, the check-report buttons.
#include "editor/cell_colors.h"
#include "editor/config.h"
#include "editor/edge_glyphs.h"
#include "editor/sheet_parts.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/wrap_button.h"

namespace {

// Every legend, group label and row label uses kLabelHeight, so captions placed at the same top
// line up.
constexpr int kLegendWidth = 120;
constexpr int kLabelHeight = 21;
constexpr int kGroupLabelWidth = 60;

// A fixed-size caption whose background colour is the cell colour it explains. It is returned so a
// caller can keep it, as createOutLegends does with the legend that showOutMask hides.
kv::StaticText* newLegend(QWidget* sheet, const char* caption, int left, int top,
                          std::uint32_t color) {
    return editor::newText(sheet, QString::fromLatin1(caption),
                           QRect(left, top, kLegendWidth, kLabelHeight), editor::cellLook(color));
}

// "Slave 0".."Slave 5" or "Card 1".."Card 6", centred under the six groups of columns.
void groupLabels(QWidget* sheet, const char* prefix, int first, int top) {
    // A group spans kGridColumnsPerGroup columns. Each label starts at its group's first column
    // plus half the width the label leaves free, which centres it over the group.
    constexpr int kGroupWidth = editor::kGridColumnsPerGroup * editor::kGridColumnWidth;
    // Always six groups, whatever the prefix. A first of 1 gives "Card 1".."Card 6", and a first
    // of 0 gives "Slave 0".."Slave 5".
    for (int g = 0; g < 6; ++g) {
        const int left = editor::gridColumnLeft(editor::kGridColumnsPerGroup * g) +
                         (kGroupWidth - kGroupLabelWidth) / 2;
        editor::newText(sheet, QString::fromLatin1(prefix) + QString::number(first + g),
                        QRect(left, top, kGroupLabelWidth, kLabelHeight), {.centred = true});
    }
}

}  // namespace

// The two legends sit at tops 148 and 175, and the slave labels share the second legend's row, to
// the right of it.
void TForm2::createZoneLegends(QWidget* sheet) {
    newLegend(sheet, "Unselected zone", 10, 148, kv::clWindow);
    newLegend(sheet, "Selected zone", 10, 175, editor::kCellGreen);
    groupLabels(sheet, "Slave ", 0, 175);
}

// Three states here against two on the zone sheet. Only the first legend is kept, so it can be
// hidden while the reset grid is shown.
void TForm2::createOutLegends() {
    UnaffectedLegend = newLegend(TSout, "Unaffected out", 10, 148, kv::clWindow);
    UnaffectedLegend->setObjectName("UnaffectedLegend");
    newLegend(TSout, "Activated out", 10, 175, editor::kCellGreen);
    newLegend(TSout, "Deactivated out", 10, 202, editor::kCellRed);
    groupLabels(TSout, "Card ", 1, 175);
}

// Stores the edge glyphs in ImgSu and ImgGiu, so it must run before buildInOutPage, which gives
// them to the edge buttons.
void TForm2::createIoLabels() {
    ImgSu = editor::risingEdgeGlyph();
    ImgGiu = editor::fallingEdgeGlyph();
    // One bevel frames the four input rows (tops 10 to 85), the other frames the output row (top
    // 155).
    auto* inputs = new kv::Bevel(TSinout);
    inputs->setGeometry(5, 5, 810, 125);
    auto* outputs = new kv::Bevel(TSinout);
    outputs->setGeometry(5, 130, 810, 55);
    // These tops match the rows of cells that buildInOutPage places, so each caption stands beside
    // its row.
    const struct {
        const char* caption;
        int top;
    } rows[] = {
        {"Level", 10}, {"Rising edge", 35}, {"Falling edge", 60}, {"Priority", 85}, {"Level", 155}};
    for (const auto& row : rows) {
        editor::newText(TSinout, QString::fromLatin1(row.caption),
                        QRect(130, row.top, 75, kLabelHeight), editor::cellLook(kv::clWhite));
    }
    // At top 120, below the priority row and still inside the input bevel.
    groupLabels(TSinout, "Card ", 1, 120);
    newLegend(TSinout, "Negative logic", 3, 200, kv::clRed);
    newLegend(TSinout, "Positive logic", 3, 225, kv::clLime);
}

// Each entry carries the member to fill, the object name, the caption and the handler, so one loop
// builds all five buttons.
void TForm2::createReportRow() {
    struct ButtonDef {
        QPushButton* TForm2::*button;
        const char* name;
        const char* caption;
        void (TForm2::*handler)(QObject*);
    };
    const ButtonDef buttons[] = {
        {&TForm2::Button3, "Button3", "List keys and inputs with message or output event",
         &TForm2::Button3Click},
        {&TForm2::Button4, "Button4", "List keys and inputs with no zones associated",
         &TForm2::Button4Click},
        {&TForm2::Button5, "Button5", "List message events with output event",
         &TForm2::Button5Click},
        {&TForm2::Button6, "Button6", "List message events with no messages or zones associated",
         &TForm2::Button6Click},
        {&TForm2::Button7, "Button7", "List programmed timer events ", &TForm2::Button7Click},
    };
    // Buttons 120 wide placed every 125, at lefts 10, 135, 260, 385 and 510.
    int left = 10;
    for (const ButtonDef& def : buttons) {
        auto* button = new kv::WrapButton(QString::fromLatin1(def.caption), Panel1);
        button->setObjectName(def.name);
        button->setGeometry(left, 315, 120, 50);
        // Enter in a list must not press a report button.
        button->setAutoDefault(false);
        // The button itself is passed as the handler's QObject* argument.
        connect(button, &QPushButton::clicked, this,
                [this, button, handler = def.handler] { (this->*handler)(button); });
        // Fills the named member (Button3..Button7) through the pointer to member.
        this->*def.button = button;
        left += 125;
    }
}
