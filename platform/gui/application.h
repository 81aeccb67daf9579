// The programs' application object: it registers the class library's faces, has every message
// box, tool tip and label of Qt's own dialogs show plain text, and an exception thrown by an event
// handler is shown in an error box and the program goes on, as the class library's message loop
// does.
#pragma once

#include <QApplication>
#include <exception>

class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The error box of an exception: its message, or the empty text for one of unknown type.
    static void ShowException(const QString& message);
};
