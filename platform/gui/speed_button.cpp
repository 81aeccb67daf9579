/*
 * A flat button drawn in the class library's style, with an optional glyph placed on one side of
 * its caption, that can stay down. Buttons with the same nonzero group index under one parent form
 * a group. Putting one down, by click or setDown, raises the others, and with allowAllUp_ the down
 * one may be raised again. Index 0 makes a plain button that never stays down. The stuck state
 * lives in down_, apart from QAbstractButton's pressed state, and painting sinks the face for
 * either.
 */
#include "platform/gui/speed_button.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace kv {

namespace {

// Pixels between glyph and caption, used only when both are shown.
constexpr int kGlyphSpacing = 4;

}  // namespace

SpeedButton::SpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

SpeedButton::SpeedButton(const QString& caption, QWidget* parent) : SpeedButton(parent) {
    setText(caption);
}

void SpeedButton::setGroupIndex(int group) {
    groupIndex_ = group;
    // Leaving every group raises the button; joining one while down raises the others of that
    // group, so it stays that group's only down button.
    if (group == 0) {
        changeDown(false);
    } else if (down_) {
        releaseGroup();
    }
}

void SpeedButton::setDown(bool down) {
    // A plain button never stays down, and asking for the state it already has does nothing.
    if (groupIndex_ == 0 || down == down_) {
        return;
    }
    // Without allowAllUp_, a down button cannot be raised from code; it rises only when another
    // button of its group goes down.
    if (down_ && !allowAllUp_) {
        return;
    }
    changeDown(down);
    if (down) {
        releaseGroup();
    }
}

void SpeedButton::nextCheckState() {
    // A user click (or click()): the state changes before clicked() is emitted.
    if (groupIndex_ == 0) {
        return;
    }
    // A click on the down button raises it only with allowAllUp_; a click on a raised one puts it
    // down and raises the rest of its group.
    if (down_) {
        if (allowAllUp_) {
            changeDown(false);
        }
    } else {
        changeDown(true);
        releaseGroup();
    }
}

void SpeedButton::changeDown(bool down) {
    // Repaints only on a real change.
    if (down != down_) {
        down_ = down;
        update();
    }
}

void SpeedButton::releaseGroup() {
    QWidget* parent = parentWidget();
    // A group is the direct children of one parent that share the index; a button without a parent
    // has nothing to release.
    if (parent == nullptr || groupIndex_ == 0) {
        return;
    }
    const auto siblings = parent->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly);
    for (SpeedButton* other : siblings) {
        if (other != this && other->groupIndex_ == groupIndex_) {
            other->changeDown(false);
        }
    }
}

void SpeedButton::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    // The disabled look is built from the glyph on the first disabled paint, so a new glyph
    // discards the old one.
    disabledGlyph_ = QPixmap();
    // The glyph's size enters sizeHint, hence updateGeometry.
    updateGeometry();
    update();
}

void SpeedButton::setGlyphLayout(GlyphLayout layout) {
    if (layout != layout_) {
        layout_ = layout;
        update();
    }
}

// Text and glyph sit side by side or stacked, with the gap only when both show, plus 8 by 6 for
// frame and padding. Example: a 40 by 13 caption with a 16 by 16 glyph on the left gives 40+4+16 =
// 60 by 16, so the hint is 68 by 22.
QSize SpeedButton::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const QSize textSize =
        text().isEmpty() ? QSize(0, 0) : QSize(fm.horizontalAdvance(text()), fm.height());
    const QSize glyphSize = glyph_.isNull() ? QSize() : glyph_.deviceIndependentSize().toSize();
    QSize content = textSize;
    if (!glyph_.isNull()) {
        const int gap = text().isEmpty() ? 0 : kGlyphSpacing;
        if (layout_ == GlyphLayout::Left || layout_ == GlyphLayout::Right) {
            content = {textSize.width() + gap + glyphSize.width(),
                       std::max(textSize.height(), glyphSize.height())};
        } else {
            content = {std::max(textSize.width(), glyphSize.width()),
                       textSize.height() + gap + glyphSize.height()};
        }
    }
    return content + QSize(8, 6);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // isDown is a press in progress and down_ is the stuck state; either one draws the button
    // sunken.
    const bool pressed = QAbstractButton::isDown();
    const bool sunken = pressed || down_;
    QRect r = rect();

    // A button stuck down shows a lighter face, as the class library's dither does.
    const QColor face = (down_ && !pressed) ? pal.color(QPalette::Active, QPalette::Midlight)
                                            : pal.color(QPalette::Active, QPalette::Button);
    qDrawWinButton(&painter, r, pal, sunken, nullptr);
    painter.fillRect(r.adjusted(2, 2, -2, -2), face);
    if (sunken) {
        // While sunken, the contents shift one pixel right and down.
        r.translate(1, 1);
    }

    const QPixmap* glyph = &glyph_;
    if (!isEnabled() && !glyph_.isNull()) {
        // Generated once and kept until setGlyph replaces the glyph.
        if (disabledGlyph_.isNull()) {
            QStyleOption option;
            option.initFrom(this);
            disabledGlyph_ = style()->generatedIconPixmap(QIcon::Disabled, glyph_, &option);
        }
        glyph = &disabledGlyph_;
    }
    const QFontMetrics fm = fontMetrics();
    const QString caption = text();
    const QSize textSize =
        caption.isEmpty() ? QSize(0, 0) : QSize(fm.horizontalAdvance(caption), fm.height());
    const QSize glyphSize = glyph->isNull() ? QSize(0, 0) : glyph->deviceIndependentSize().toSize();
    const int gap = (caption.isEmpty() || glyph->isNull()) ? 0 : kGlyphSpacing;

    QRect glyphRect;
    QRect textRect;
    const QPoint c = r.center();
    if (layout_ == GlyphLayout::Left || layout_ == GlyphLayout::Right) {
        const int total = glyphSize.width() + gap + textSize.width();
        // Glyph, gap and text are centred together. Example: a 16-wide glyph, a gap of 4 and
        // 40-wide text give a total of 60, so with the centre at x 33 they start at 3, and the
        // text starts at 23.
        int x = c.x() - total / 2;
        if (layout_ == GlyphLayout::Left) {
            glyphRect = QRect(QPoint(x, c.y() - glyphSize.height() / 2), glyphSize);
            // The text rectangle spans the full height, and drawText centres the text vertically
            // within it.
            textRect = QRect(x + glyphSize.width() + gap, r.top(), textSize.width(), r.height());
        } else {
            textRect = QRect(x, r.top(), textSize.width(), r.height());
            glyphRect = QRect(QPoint(x + textSize.width() + gap, c.y() - glyphSize.height() / 2),
                              glyphSize);
        }
    } else {
        const int total = glyphSize.height() + gap + textSize.height();
        int y = c.y() - total / 2;
        if (layout_ == GlyphLayout::Top) {
            glyphRect = QRect(QPoint(c.x() - glyphSize.width() / 2, y), glyphSize);
            // The text rectangle spans the full width, and drawText centres the text horizontally
            // within it.
            textRect = QRect(r.left(), y + glyphSize.height() + gap, r.width(), textSize.height());
        } else {
            textRect = QRect(r.left(), y, r.width(), textSize.height());
            glyphRect = QRect(QPoint(c.x() - glyphSize.width() / 2, y + textSize.height() + gap),
                              glyphSize);
        }
    }
    if (!glyph->isNull()) {
        painter.drawPixmap(glyphRect.topLeft(), *glyph);
    }
    if (!caption.isEmpty()) {
        painter.setPen(
            pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // With TextShowMnemonic, an & before a letter underlines that letter instead of showing
        // the &.
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
}

}  // namespace kv
