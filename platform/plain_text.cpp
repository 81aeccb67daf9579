#include "platform/plain_text.h"

#include <QEvent>
#include <QHelpEvent>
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

}  // namespace kv
