// A track bar drawn as the class library draws one: a plain sunken channel along the bar, with no
// part of it filled up to the thumb (a filled groove would make a vertical level of 0, thumb at
// the bottom, look like a full bar). The thumb and the ticks are the style's.
#pragma once

#include <QSlider>

namespace kv {

class TrackBar : public QSlider {
    Q_OBJECT

  public:
    explicit TrackBar(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kv
