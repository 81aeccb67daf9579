// A text cell whose background colour is its state (TStaticText's behaviour): the colour is kept
// as the Windows value the code set, so handlers read a cell's state back from color(). Setting
// text or colour fires no event and repaints only when the value changes; the cell paints itself
// (no style sheets: the live panels recolour hundreds of cells ten times a second).
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/gui/vcl_colors.h"
#include "platform/gui/vcl_edges.h"

namespace kv {

class StaticText : public QWidget {
    Q_OBJECT

  public:
    enum class Border { None, Single, Sunken };

    explicit StaticText(QWidget* parent = nullptr);
    explicit StaticText(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t windowsColor);

    void setFontColor(std::uint32_t windowsColor);

    // Horizontal placement of the text (left, centre or right); the text is centred vertically.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment horizontal);

    Border borderStyle() const { return border_; }
    void setBorderStyle(Border border);

    // Bevel rings drawn outside the border; both None by default.
    BevelCut bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(BevelCut cut);
    BevelCut bevelInner() const { return bevelInner_; }
    void setBevelInner(BevelCut cut);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    QSize sizeHint() const override;

  signals:
    // Left button pressed and released over the cell.
    void clicked(kv::StaticText* sender);
    // Second left press of a double click. When nothing is connected here that press counts as
    // an ordinary press, so two quick clicks on a click-only cell are two clicks.
    void doubleClicked(kv::StaticText* sender);
    // Every button press, the second press of a double click included; pos in cell coordinates.
    void mouseDown(kv::StaticText* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                   QPoint pos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QString text_;
    std::uint32_t color_ = clBtnFace;
    std::uint32_t fontColor_ = clWindowText;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    Border border_ = Border::None;
    BevelCut bevelOuter_ = BevelCut::None;
    BevelCut bevelInner_ = BevelCut::None;
    int tag_ = 0;
    bool leftPressed_ = false;
};

}  // namespace kv
