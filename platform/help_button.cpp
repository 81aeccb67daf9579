/*
 * A fixed 22-pixel, icon-only tool button that takes no focus, holds a help context and keyword,
 * and emits mouseLeft after the base class has handled the mouse leaving.
 */
#include "platform/help_button.h"

THelpButton::THelpButton(QWidget* parent, const char* name, int helpContext,
                         const char* helpKeyword)
    : QToolButton(parent),
      helpContext_(helpContext),
      helpKeyword_(QString::fromLatin1(helpKeyword)) {
    setObjectName(name);
    setFixedSize(22, 22);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(false);
}

void THelpButton::leaveEvent(QEvent* event) {
    QToolButton::leaveEvent(event);
    emit mouseLeft();
}
