/*
 * Makes one radio button per caption, each registered in a QButtonGroup under its caption's index
 * so that checkedId yields the selected index, and forwards each button's selected signal as
 * clicked. layOut places the buttons again on every resize, filling columns top to bottom.
 */
#include "installer/radio_group.h"

#include <QButtonGroup>

#include "platform/gui/radio_button.h"

TRadioGroup::TRadioGroup(const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), columns_(columns < 1 ? 1 : columns) {
    for (const QString& caption : items) {
        auto* button = new kv::RadioButton(caption, this);
        // ItemIndex returns this id; setItemIndex ignores indexes out of range.
        group_->addButton(button, int(items_.size()));
        items_.push_back(button);
        connect(button, &kv::RadioButton::selected, this, &TRadioGroup::clicked);
    }
    layOut();
}

int TRadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void TRadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < int(items_.size()))
        items_[std::size_t(index)]->setChecked(true);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    layOut();
}

void TRadioGroup::layOut() {
    // Items fill the frame's inside column by column, top to bottom, as the class library
    // places them.
    const int count = int(items_.size());
    if (count == 0)
        return;
    const QRect inside = contentsRect().adjusted(8, 2, -2, -2);
    // Rows round up: 5 items in 2 columns give 3 rows, items 0 to 2 in the first column, 3 and 4
    // in the second.
    const int rows = (count + columns_ - 1) / columns_;
    const int columnWidth = inside.width() / columns_;
    const int rowHeight = inside.height() / rows;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        items_[std::size_t(i)]->setGeometry(inside.left() + column * columnWidth,
                                            inside.top() + row * rowHeight, columnWidth - 4,
                                            rowHeight);
    }
}
