/*
 * Paints a slider with a 4-pixel sunken channel centred in the style's groove rectangle. The style
 * then draws only the handle and the tick marks over it.
 */
#include "platform/gui/track_bar.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include "platform/gui/vcl_edges.h"

namespace kv {

namespace {

constexpr int kChannelThickness = 4;

}  // namespace

TrackBar::TrackBar(QWidget* parent) : QSlider(parent) {}

void TrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    // For a horizontal groove centred at y=10, the channel starts at 10 - 2 + 1 = 9 and spans y=9
    // to 12.
    QRect channel = orientation() == Qt::Horizontal
                        ? QRect(groove.left(), groove.center().y() - kChannelThickness / 2 + 1,
                                groove.width(), kChannelThickness)
                        : QRect(groove.center().x() - kChannelThickness / 2 + 1, groove.top(),
                                kChannelThickness, groove.height());
    channel = drawBevelEdge(painter, channel, BevelCut::Lowered, 1, palette());
    painter.fillRect(channel, palette().color(QPalette::Active, QPalette::Base));
    // Leaving out SC_SliderGroove keeps the style from painting its own groove over the channel.
    option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

}  // namespace kv
