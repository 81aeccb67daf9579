#include "platform/gui/plain_text.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>

namespace kv {

namespace {

// A window of Qt's own that shows in its labels what Qt puts there: one of its dialogs, or the
// tool tip, a label of Qt's that every QToolTip::showText fills. Qt's classes are named Q...;
// the programs' own dialogs are classes of their own (TForm2, TAboutBoxMain, ...), whose labels
// stay as the programs make them.
bool showsQtsOwnText(const QWidget* window) {
    const char* name = window->metaObject()->className();
    const bool qts = name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
    return qts &&
           (qobject_cast<const QDialog*>(window) != nullptr || window->windowType() == Qt::ToolTip);
}

class PlainTextFilter : public QObject {
  public:
    explicit PlainTextFilter(QObject* application) : QObject(application) {
        setObjectName(QStringLiteral("PlainTextFilter"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // The box's own setting, so that it lays its text out as plain text too.
            box->setTextFormat(Qt::PlainText);
        } else if (auto* label = qobject_cast<QLabel*>(watched)) {
            if (showsQtsOwnText(label->window()))
                label->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

}  // namespace

void installPlainTextFilter(QCoreApplication& application) {
    if (application.findChild<QObject*>(QStringLiteral("PlainTextFilter"),
                                        Qt::FindDirectChildrenOnly) == nullptr)
        application.installEventFilter(new PlainTextFilter(&application));
}

}  // namespace kv
