// A group of exclusive radio buttons in a frame, laid out in columns (TRadioGroup): its click
// event fires whenever the selected item changes, also when code selects it, and never for a
// click on the item already selected.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

#include "platform/gui/radio_button.h"

class QButtonGroup;

class TRadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    TRadioGroup(const QStringList& items, int columns, QWidget* parent = nullptr);

    // -1 when no item is selected.
    int ItemIndex() const;
    void setItemIndex(int index);
    kv::RadioButton* item(int index) const { return items_.at(std::size_t(index)); }

  signals:
    void clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layOut();

    std::vector<kv::RadioButton*> items_;
    QButtonGroup* group_;
    int columns_;
};
