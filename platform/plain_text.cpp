#include "platform/plain_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolTip>
#include <QWidget>

namespace kv {

namespace {

// Shows its widget's tool tip as literal text in place of the widget's own handling, which
// would read it as rich text when it looks like some.
class PlainToolTipFilter : public QObject {
  public:
    explicit PlainToolTipFilter(QWidget* widget) : QObject(widget) {
        setObjectName(QStringLiteral("PlainToolTipFilter"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || watched != parent()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const QString tip = widget->toolTip();
        if (tip.isEmpty()) {
            return false;  // the widget ignores it, and its parent may show one
        }
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), literalRichText(tip),
                           widget, QRect(), widget->toolTipDuration());
        return true;
    }
};

// Turns a message box to plain text as it is polished: that comes before its first layout, which
// is when a rich text would load the images it names.
class PlainMessageBoxes : public QObject {
  public:
    explicit PlainMessageBoxes(QObject* application) : QObject(application) {
        setObjectName(QStringLiteral("PlainMessageBoxes"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            box->setTextFormat(Qt::PlainText);
            // The informative text has a label of its own.
            for (QLabel* label : box->findChildren<QLabel*>())
                label->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

}  // namespace

QString literalRichText(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void setPlainToolTip(QWidget* widget, const QString& text) {
    // Found by name: the filters have no meta-object of their own, so a lookup by type would
    // take any child for one.
    if (widget->findChild<QObject*>(QStringLiteral("PlainToolTipFilter"),
                                    Qt::FindDirectChildrenOnly) == nullptr) {
        widget->installEventFilter(new PlainToolTipFilter(widget));
    }
    widget->setToolTip(text);
}

void showMessageBoxesAsPlainText(QCoreApplication& application) {
    if (application.findChild<QObject*>(QStringLiteral("PlainMessageBoxes"),
                                        Qt::FindDirectChildrenOnly) == nullptr)
        application.installEventFilter(new PlainMessageBoxes(&application));
}

}  // namespace kv
