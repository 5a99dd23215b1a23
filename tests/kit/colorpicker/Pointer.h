/*
 * Builds left-button mouse events and delivers them with sendEvent, so the widget's handlers have
 * run by the time a helper returns; a drag is a press, then moves with the button still held, then
 * a release.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Pointer events sent straight to a control, in its own coordinates.
namespace Pointer {

inline void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void press(QWidget* w, QPoint at)
{
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
inline void drag(QWidget* w, QPoint at)
{
    send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
inline void release(QWidget* w, QPoint at)
{
    // The held set describes the state after the event, so the released button is named but no
    // longer held.
    send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
inline void click(QWidget* w, QPoint at)
{
    press(w, at);
    release(w, at);
}

} // namespace Pointer
