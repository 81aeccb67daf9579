// A panel in the class library's look: a colour (Windows value) and raised or lowered bevel
// rings, painted by the panel itself. Children are placed by the code at fixed positions.
#pragma once

#include <QWidget>
#include <cstdint>

#include "platform/gui/vcl_colors.h"
#include "platform/gui/vcl_edges.h"

namespace kv {

class VclPanel : public QWidget {
    Q_OBJECT

  public:
    explicit VclPanel(QWidget* parent = nullptr);

    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t windowsColor);

    BevelCut bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(BevelCut cut);
    BevelCut bevelInner() const { return bevelInner_; }
    void setBevelInner(BevelCut cut);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::uint32_t color_ = clBtnFace;
    BevelCut bevelOuter_ = BevelCut::Raised;
    BevelCut bevelInner_ = BevelCut::None;
};

// A lowered bevel box drawn over its parent (TBevel): it paints no background and lets the mouse
// through to what lies below.
class Bevel : public QWidget {
    Q_OBJECT

  public:
    explicit Bevel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kv
