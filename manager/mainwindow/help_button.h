// A panel's help button: a 22 x 22 button with the help glyph that opens the help at its context.
#pragma once

#include <QString>
#include <QToolButton>

class THelpButton : public QToolButton {
    Q_OBJECT
  public:
    THelpButton(QWidget* parent, const char* name, int helpContext, const char* helpKeyword);

    int HelpContext() const { return helpContext_; }
    QString HelpKeyword() const { return helpKeyword_; }

  signals:
    void mouseLeft();

  protected:
    void leaveEvent(QEvent* event) override;

  private:
    int helpContext_;
    QString helpKeyword_;
};
