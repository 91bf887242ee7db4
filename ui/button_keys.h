#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

// Enter or Return on a push button clicks it, as Space does, for an event
// filter on the button; true when AEvent was such a key and is used up.
inline bool ClickOnEnter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    auto* button = qobject_cast<QPushButton*>(AWatched);
    if (!button || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}
