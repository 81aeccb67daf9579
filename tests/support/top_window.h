// What the user would see on top, in words: for a failure that says why a step at a dialog could
// not be taken, instead of a case that hangs and says nothing.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <string>

namespace kv::test {

namespace top_window_detail {

inline QString quoted(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (text.size() > 80)
        text = text.left(77) + QLatin1String("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A button's or menu entry's text as it is drawn: "&Yes" is "Yes", "&&" is "&".
inline QString drawnText(const QString& text) {
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        drawn += text.at(i);
    }
    return drawn;
}

// Its class, and its object name when it has one.
inline QString named(const QObject* object) {
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty() && object->objectName() != name)
        name += QLatin1Char(' ') + object->objectName();
    return name;
}

// A window: what it is, its title, its buttons (those that cannot be pressed said so), its fields
// and its labels; a file dialog's folder, a menu's entries.
inline QString described(QWidget* window) {
    QStringList parts;
    parts << named(window) + QLatin1String(" titled ") + quoted(window->windowTitle()) +
                 (window->isVisible() ? QString() : QStringLiteral(", hidden")) +
                 (window->isActiveWindow() ? QStringLiteral(", active")
                                           : QStringLiteral(", not active"));
    if (auto* files = qobject_cast<QFileDialog*>(window))
        parts << QLatin1String("folder ") + quoted(files->directory().absolutePath());
    QStringList items;
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                items << quoted(drawnText(action->text())) +
                             (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    }
    if (!items.isEmpty())
        parts << QLatin1String("entries ") + items.join(QLatin1String(", "));
    QStringList buttons;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            buttons << quoted(drawnText(button->text())) +
                           (button->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    parts << QLatin1String("buttons ") +
                 (buttons.isEmpty() ? QStringLiteral("none") : buttons.join(QLatin1String(", ")));
    QStringList fields;
    for (const QLineEdit* field : window->findChildren<QLineEdit*>())
        if (field->isVisible())
            fields << named(field) + QLatin1Char('=') + quoted(field->text()) +
                          (field->hasFocus() ? QStringLiteral(" (focused)") : QString());
    if (!fields.isEmpty())
        parts << QLatin1String("fields ") + fields.join(QLatin1String(", "));
    QStringList labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            labels << quoted(label->buddy() != nullptr ? drawnText(label->text()) : label->text());
    if (!labels.isEmpty())
        parts << QLatin1String("labels ") + labels.join(QLatin1String(", "));
    return parts.join(QLatin1String("; "));
}

}  // namespace top_window_detail

// The popup and the modal window on top (or, with neither, the active window and the windows
// shown), and where the keyboard is.
inline std::string describeTopWindow() {
    using namespace top_window_detail;
    QStringList parts;
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    if (popup != nullptr)
        parts << QLatin1String("popup ") + described(popup);
    if (modal != nullptr)
        parts << QLatin1String("modal ") + described(modal);
    if (popup == nullptr && modal == nullptr) {
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shown << named(window) + QLatin1Char(' ') + quoted(window->windowTitle());
        parts << QLatin1String("no popup or modal window; windows shown: ") +
                     (shown.isEmpty() ? QStringLiteral("none") : shown.join(QLatin1String(", ")));
        if (QWidget* active = QApplication::activeWindow())
            parts << QLatin1String("active ") + described(active);
    }
    const QWidget* focus = QApplication::focusWidget();
    QString keyboard = QStringLiteral("nothing");
    if (focus != nullptr) {
        keyboard = named(focus);
        if (const auto* button = qobject_cast<const QAbstractButton*>(focus))
            keyboard += QLatin1Char(' ') + quoted(drawnText(button->text()));
        keyboard += QLatin1String(" in ") + named(focus->window());
    }
    parts << QLatin1String("keyboard at ") + keyboard;
    return parts.join(QLatin1String(" | ")).toStdString();
}

}  // namespace kv::test
