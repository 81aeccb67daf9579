// A speed button with the class library's group behaviour. Buttons with the same non-zero group
// index on the same parent are exclusive: pressing one down releases the others. A click on a down
// button releases it only when all-up is allowed. Group 0 makes a push button that never stays
// down. setDown() from code changes the state (and releases the group) without any click; a user
// click flips the state first and then emits clicked(), so handlers read the new state.
//
// down()/setDown() are the button's stuck-down state; the mouse-held state stays
// QAbstractButton::isDown(), hidden here to keep the two apart.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace kv {

class SpeedButton : public QAbstractButton {
    Q_OBJECT

  public:
    enum class GlyphLayout { Left, Right, Top, Bottom };

    explicit SpeedButton(QWidget* parent = nullptr);
    explicit SpeedButton(const QString& caption, QWidget* parent = nullptr);

    int groupIndex() const { return groupIndex_; }
    void setGroupIndex(int group);

    bool allowAllUp() const { return allowAllUp_; }
    void setAllowAllUp(bool allow) { allowAllUp_ = allow; }

    bool down() const { return down_; }
    // Fires no event. Ignored for group 0, and (as the class library does) a down button of a
    // group without all-up cannot be set up from code: press another of its group instead.
    void setDown(bool down);
    bool isDown() const = delete;

    void setGlyph(const QPixmap& glyph);
    void setGlyphLayout(GlyphLayout layout);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

  private:
    void changeDown(bool down);
    void releaseGroup();

    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool down_ = false;
    QPixmap glyph_;
    QPixmap disabledGlyph_;
    GlyphLayout layout_ = GlyphLayout::Left;
};

}  // namespace kv
