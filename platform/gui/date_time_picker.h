// Date and time pickers with the class library's behaviour: setting a value from code (setValue)
// fires no event; the date picker has a drop-down calendar and reports when it closes up; the
// time picker has up-down arrows and reports each change the user makes. Both show their value in
// the user's locale (its short date with a four-digit year, its time with seconds), and callers
// read QDate and QTime, never the text.
#pragma once

#include <QDateEdit>
#include <QLocale>
#include <QString>
#include <QTimeEdit>

namespace kv {

class DatePicker : public QDateEdit {
    Q_OBJECT

  public:
    explicit DatePicker(QWidget* parent = nullptr);

    // Fires nothing.
    void setValue(QDate date);

  signals:
    // The drop-down calendar has closed, by a choice, Enter, Esc or a click elsewhere; date()
    // then holds what the calendar left: after Esc, the date the picker held when it opened.
    void closeUp();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QWidget* popup_ = nullptr;
    QDate openedWith_;        // the date when the calendar last opened
    bool cancelled_ = false;  // Esc closed it
};

class TimePicker : public QTimeEdit {
    Q_OBJECT

  public:
    explicit TimePicker(QWidget* parent = nullptr);

    // Fires nothing.
    void setValue(QTime time);

  signals:
    // The user changed the time (arrows, keys or typing); never for setValue.
    void changed();

  protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace kv
