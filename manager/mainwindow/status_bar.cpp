/*
 * Draws a fixed-height bar of five side-by-side panels at fixed widths, keeping each panel's text
 * itself. setPanelText stores a text and repaints only that panel's rectangle from panelRect.
 * paintEvent bevels panels 1 to 4, writes the texts of 2 to 4, leaves 1 for a progress bar, and
 * lastly lets OnDrawPanel paint panel 0.
 */
#include "mainwindow/status_bar.h"

#include <QPainter>

#include "platform/gui/vcl_edges.h"

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar1");
    setSizeGripEnabled(false);
    setFixedHeight(kHeight);
}

void TStatusBar::setPanelText(int panel, const QString& text) {
    if (panel < 0 || panel >= kPanelCount || texts_[panel] == text)
        return;
    texts_[panel] = text;
    update(panelRect(panel));
}

QString TStatusBar::panelText(int panel) const {
    return panel >= 0 && panel < kPanelCount ? texts_[panel] : QString();
}

QRect TStatusBar::panelRect(int panel) const {
    // The left edge is the sum of the widths before the panel, so panel 3 starts at 300 and is 300
    // wide. A panel out of range gets zero width.
    int left = 0;
    for (int i = 0; i < panel && i < kPanelCount; ++i)
        left += kPanelWidths[i];
    const int width = panel >= 0 && panel < kPanelCount ? kPanelWidths[panel] : 0;
    return QRect(left, 0, width, height());
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Texts first, then the owner-drawn panel, which paints from the bar's corner.
    for (int panel = 1; panel < kPanelCount; ++panel) {
        QRect r = panelRect(panel).adjusted(1, 2, -1, -2);
        r = kv::drawBevelEdge(painter, r, kv::BevelCut::Lowered, 1, palette());
        if (panel == 1)
            continue;  // holds ProgressBar1
        const Qt::Alignment align =
            panel == 2 || panel == 3 ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(2, 0, -2, 0), align, texts_[panel]);
    }
    if (OnDrawPanel)
        OnDrawPanel(painter, 0, panelRect(0));
}
