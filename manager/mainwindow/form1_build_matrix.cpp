// TForm1: the three 6 x 6 matrices: zones of the six slaves, outputs and inputs of the six I/O
// cards. Cell n (1..36) is row (n - 1) / 6, column (n - 1) % 6 and bit n - 1 of its set.
#include "mainwindow/form1.h"
#include "mainwindow/row_cell_style.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"

namespace {

constexpr std::uint32_t kRedTint = 0xEFEFFF;
constexpr std::uint32_t kBlueTint = 0xFFEFEF;

}  // namespace

// Gathers everything that differs between the zone, output and input matrices so that buildMatrix
// can lay all three out the same way. The two array references must point at the form's own
// arrays, because buildMatrix fills every slot of both: six row labels and 36 cells.
struct TForm1::MatrixLayout {
    kv::VclPanel* panel;
    int left, top, width, height;
    std::uint32_t colour;
    THelpButton* button;
    const char* captionName;
    const char* caption;
    std::array<kv::StaticText*, 6>& rowLabels;
    const char* rowPrefix;
    int firstRowNumber;  // 0 for slaves, 1 for cards
    std::array<kv::StaticText*, 36>& cells;
    const char* hintPrefix;
    const char* cellName;
    bool zoneEvents;  // the zone cells also toggle music on a right click
};

// Builds six rows, each a header followed by six cells, then adds the caption and places the
// panel. Row r sits at y = 25 + 15r, the header at x 25 (width 60) and cell column c at x = 85 +
// 30c (width 30). For example, r = 2 and c = 3 give n = 16, tag 15 and a cell at (175, 55).
void TForm1::buildMatrix(const MatrixLayout& matrix) {
    for (int r = 0; r < 6; ++r) {
        auto* header = new kv::StaticText(matrix.panel);
        header->setObjectName(QStringLiteral("%1Row%2").arg(matrix.cellName).arg(r));
        header->setGeometry(25, 25 + 15 * r, 60, 15);
        styleRowCell(header);
        // The header number is r plus firstRowNumber, so the slave rows read "Slave 0" to "Slave
        // 5" and the card rows read "Card 1" to "Card 6".
        header->setText(QString::fromLatin1(matrix.rowPrefix) +
                        QString::number(r + matrix.firstRowNumber));
        header->show();
        matrix.rowLabels[r] = header;
        for (int c = 0; c < 6; ++c) {
            const int n = 6 * r + c + 1;
            auto* cell = new kv::StaticText(matrix.panel);
            cell->setObjectName(QStringLiteral("%1%2").arg(matrix.cellName).arg(n));
            // Every cell in all three matrices sends its double clicks to changeNameZO, passing
            // itself as the sender.
            connect(cell, &kv::StaticText::doubleClicked, this,
                    [this](kv::StaticText* sender) { changeNameZO(sender); });
            if (matrix.zoneEvents)
                connect(cell, &kv::StaticText::mouseDown, this,
                        [this](kv::StaticText* sender, Qt::MouseButton button,
                               Qt::KeyboardModifiers modifiers, QPoint pos) {
                            changeMusica(sender, button, modifiers, pos.x(), pos.y());
                        });
            // The tag is the zero-based slot of the cell in matrix.cells, so a handler can locate
            // the cell from the sender's tag.
            cell->setTag(n - 1);
            cell->setGeometry(85 + 30 * c, 25 + 15 * r, 30, 15);
            cell->setText(QString::number(n));
            cell->setAlignment(Qt::AlignHCenter);
            // The hint becomes a name from a list file later.
            cell->setToolTip(QString::fromLatin1(matrix.hintPrefix) + QString::number(n));
            styleRowCell(cell);
            cell->show();
            matrix.cells[n - 1] = cell;
        }
    }
    // A width of 0 makes createLabel size the caption to its text.
    createLabel(matrix.panel, matrix.captionName, matrix.caption, 95, 10, 0, 0);
    // placePanel runs after all the cells exist, so lowering the panel's picture leaves it behind
    // every row label and cell.
    placePanel(matrix.panel, matrix.left, matrix.top, matrix.width, matrix.height, matrix.colour,
               matrix.button, 280);
}

void TForm1::buildSlavePanel() {
    // The zone matrix is the only one with right-click events, and its rows are numbered from 0.
    buildMatrix({PanelSlave, 535, 0, 305, 135, kBlueTint, BbSlave, "LabelSlave", "Zones",
                 ZoneRowLabels, "Slave ", 0, ZoneCells, "Zone ", "ZoneCell", true});
    // Clears the zone-music edit flag once the zone cells exist.
    EditFlags.editZoneMusic = 0;
}

void TForm1::buildOutPanel() {
    buildMatrix({PanelOut, 535, 135, 305, 135, kBlueTint, BbOut, "LabelOut", "Digital Output",
                 OutRowLabels, "Card ", 1, OutCells, "Out ", "OutCell", false});
}

void TForm1::buildInPanel() {
    // The input matrix is 5 px taller than the other two and sits in the left column.
    buildMatrix({PanelIn, 230, 430, 305, 140, kRedTint, BbIn, "LabelIn", "Digital Input",
                 InRowLabels, "Card ", 1, InCells, "In ", "InCell", false});
}
