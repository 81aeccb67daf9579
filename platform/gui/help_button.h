// A help button (the class library's help-kind bit button): 22 x 22 with the help glyph; its owner
// opens the help at its context when it is clicked. The main window's panels and the editor use it.
#pragma once

#include <QToolButton>

class THelpButton : public QToolButton {
    Q_OBJECT
  public:
    THelpButton(QWidget* parent, const char* name, int helpContext);

    int HelpContext() const { return helpContext_; }

  signals:
    void mouseLeft();

  protected:
    void leaveEvent(QEvent* event) override;

  private:
    int helpContext_;
};
