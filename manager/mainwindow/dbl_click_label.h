// A caption label that reports double clicks (the music source names).
#pragma once

#include <QLabel>
#include <QMouseEvent>

class TDblClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QLabel::mouseDoubleClickEvent(event);
        emit doubleClicked();
    }
};
