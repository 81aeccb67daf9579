// A panel in the class library's look: a colour (Windows value) and raised or lowered bevel
// rings, painted by the panel itself. Children are placed by the code at fixed positions.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/vcl_colors.h"
#include "platform/vcl_edges.h"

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
    int bevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width);
    // Space between the outer and the inner bevel, in the panel's colour.
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);

    // Centred caption; empty by default.
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::uint32_t color_ = clBtnFace;
    BevelCut bevelOuter_ = BevelCut::Raised;
    BevelCut bevelInner_ = BevelCut::None;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    QString caption_;
    int tag_ = 0;
};

// A bevel frame or line drawn over its parent (TBevel): it paints no background and lets the mouse
// through to what lies below.
class Bevel : public QWidget {
    Q_OBJECT

  public:
    enum class Shape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };

    explicit Bevel(QWidget* parent = nullptr);

    Shape shape() const { return shape_; }
    void setShape(Shape shape);
    // Lowered (default) or Raised; None is taken as Lowered.
    BevelCut style() const { return style_; }
    void setStyle(BevelCut style);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Shape shape_ = Shape::Box;
    BevelCut style_ = BevelCut::Lowered;
};

}  // namespace kv
