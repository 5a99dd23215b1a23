/*
 * Hands a key event's code and typed text to the program's key table.
 */
#include "kit/KitKeys.h"

#include "core/ui/KeyText.h"

#include <QKeyEvent>

QString KitKeys::KeyText(const QKeyEvent* event)
{
    return core::ui::KeyText::FromKey(event->key(), event->text());
}
