// Outside text in a tool tip: shown as it is, whatever the widget holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>
#include <functional>

#include "platform/plain_text.h"

namespace {

// The user rests the mouse on the widget: the tool tip that comes up, its text as drawn.
QString hover(QWidget* widget) {
    QToolTip::hideText();
    const QPoint at = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<QLabel*>(top);
        if (tip == nullptr || tip->objectName() != "qtooltip_label" || !tip->isVisible())
            continue;
        QTextDocument document;
        document.setHtml(tip->text());
        return document.toPlainText();
    }
    return QStringLiteral("(no tool tip)");
}

TEST(PlainToolTip, ShowsTheTextAsItIsOnAnyWidget) {
    const QString text = QStringLiteral("<b>Zone</b> & <i>Hall</i>");
    struct Case {
        const char* name;
        std::function<void(QWidget&)> prepare;
    };
    const Case cases[] = {
        {"a widget without children", [](QWidget&) {}},
        {"a widget with a child", [](QWidget& w) { new QLabel(QStringLiteral("7"), &w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget widget;
        widget.resize(40, 20);
        c.prepare(widget);
        kv::setPlainToolTip(&widget, text);
        widget.show();
        EXPECT_EQ(hover(&widget), text);
        EXPECT_EQ(widget.toolTip(), text);
        QToolTip::hideText();
    }
}

}  // namespace
