// A push button whose caption breaks into lines to fit its width, centred (the class library's
// button with word wrap on). Everything else is QPushButton's.
#pragma once

#include <QPushButton>

namespace kv {

class WrapButton : public QPushButton {
    Q_OBJECT

  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kv
