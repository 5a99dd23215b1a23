/*
 * A frameless dialog that rejects itself on Escape or when its window is deactivated. Key presses
 * are turned into text and offered to the virtual Event_KeyDown first; those it does not consume
 * go on to QDialog.
 */
#include "kit/propertylist/PropertyListPopupEditor.h"

#include "kit/KitKeys.h"

#include <QKeyEvent>

PropertyListPopupEditor::PropertyListPopupEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Edit Value"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(217, 226);
}

bool PropertyListPopupEditor::Event_KeyDown(const QString& key)
{
    // 27 is the character code of Escape.
    if (key != QChar(27))
        return false;
    reject();
    return true;
}

void PropertyListPopupEditor::Event_Deactivated()
{
    // Keeps a dialog that is already hidden from being rejected again.
    if (isVisible())
        reject();
}

bool PropertyListPopupEditor::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        Event_Deactivated();
    return QDialog::event(event);
}

void PropertyListPopupEditor::keyPressEvent(QKeyEvent* event)
{
    const QString key = KitKeys::KeyText(event);
    if (!key.isEmpty() && Event_KeyDown(key))
        return;
    QDialog::keyPressEvent(event);
}
