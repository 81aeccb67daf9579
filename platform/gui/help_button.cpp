/*
 * A fixed 22 x 22 tool button that takes no focus, keeps its help context for its owner, and
 * signals each time the mouse leaves it.
 */
#include "platform/gui/help_button.h"

THelpButton::THelpButton(QWidget* parent, const char* name, int helpContext)
    : QToolButton(parent), helpContext_(helpContext) {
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
