// A group of exclusive radio buttons in a frame, laid out in columns (TRadioGroup): its click
// event fires whenever the selected item changes, also when code selects it.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    TRadioGroup(const QStringList& items, int columns, QWidget* parent = nullptr);

    // -1 when no item is selected.
    int ItemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return items_.at(std::size_t(index)); }

  signals:
    void clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layOut();

    std::vector<QRadioButton*> items_;
    QButtonGroup* group_;
    int columns_;
};
