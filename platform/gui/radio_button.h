// A radio button with the class library's click event: selected() fires when the button becomes
// the checked one, by a click, a key or setChecked(true) from code. A click (or Space) on the
// button that is already checked, and its unchecking, fire nothing. Qt's clicked() fires for
// every click, the checked button's too: handlers connect to selected().
#pragma once

#include <QRadioButton>

namespace kv {

class RadioButton : public QRadioButton {
    Q_OBJECT

  public:
    explicit RadioButton(const QString& caption, QWidget* parent = nullptr);

  signals:
    void selected();
};

}  // namespace kv
