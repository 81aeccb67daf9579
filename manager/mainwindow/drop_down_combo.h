// A drop-down list that reports when its list opens and closes (OnDropDown, OnCloseUp).
#pragma once

#include <QAbstractItemView>
#include <QComboBox>

class TDropDownCombo : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;

    void showPopup() override {
        emit droppedDown();
        QComboBox::showPopup();
    }
    void hidePopup() override {
        // Only a list that was open closes up (the box also hides it while it is destroyed).
        const bool wasOpen = view() != nullptr && view()->window()->isVisible();
        QComboBox::hidePopup();
        if (wasOpen)
            emit closedUp();
    }

  signals:
    void droppedDown();
    void closedUp();
};
