// The pieces the editor's pages are built of: their fixed texts (captions, legends, group labels,
// row headers, grid cells) and the 36 columns that the mask grid and the IN/OUT page share.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"

namespace editor {

// How a fixed text looks, and the object name it is found by (none when null).
struct TextLook {
    std::uint32_t color = kv::clBtnFace;
    bool centred = false;
    bool sunken = false;
    const char* name = nullptr;
};

// The look of the grid cells, their row headers, the legends and the row labels.
constexpr TextLook cellLook(std::uint32_t color = kv::clBtnFace) {
    return {.color = color, .centred = true, .sunken = true};
}

kv::StaticText* newText(QWidget* parent, const QString& caption, const QRect& place,
                        const TextLook& look = {});

// The grids' columns: six groups of six, a 10-pixel gap between groups. Column c is zone or
// output c on the mask grid and I/O line c on the IN/OUT page.
inline constexpr int kGridColumnWidth = 15;
inline constexpr int kGridColumnsPerGroup = 6;

inline constexpr int kGridCellHeight = 21;

constexpr int gridColumnLeft(int c) {
    return 220 + kGridColumnWidth * c + 10 * (c / kGridColumnsPerGroup);
}

// The place of column c's cell in the row at `top`.
inline QRect gridCell(int c, int top) {
    return QRect(gridColumnLeft(c), top, kGridColumnWidth, kGridCellHeight);
}

}  // namespace editor
