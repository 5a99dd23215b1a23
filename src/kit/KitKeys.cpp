#include "kit/KitKeys.h"

#include <QKeyEvent>

QString KitKeys::KeyText(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Tab: return QString(QChar(9));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Delete: return QString(QChar(127));
    default: break;
    }
    const QString text = event->text();
    return text.isEmpty() ? QString() : text.left(1);
}
