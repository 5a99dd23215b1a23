/*
 * Edits a child's text in a window-modal dialog of fixed size. Keys pressed in the text area
 * arrive through the event filter, keys that reach the dialog itself through keyPressEvent. Both
 * pass them to EditField1_KeyDown, which writes and accepts, rejects, or leaves the key alone.
 */
#include "kit/propertylist/wndPLEditString.h"

#include "kit/KitKeys.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

wndPLEditString::wndPLEditString(const PropertyListChildPtr& child, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      myNode(child)
{
    setWindowTitle(QStringLiteral("Edit Value"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(364, 168);
    mEditField = new QPlainTextEdit(this);
    mEditField->setGeometry(0, 0, 364, 168);
    // Tab moves the focus on instead of putting a tab character into the value.
    mEditField->setTabChangesFocus(true);
    mEditField->setPlainText(child ? child->Value : QString());
    QPalette colours = mEditField->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    mEditField->setPalette(colours);
    // The filter sees a key press before the text area does, so Enter can close the window without
    // first breaking the line.
    mEditField->installEventFilter(this);
    mEditField->setFocus();
}

bool wndPLEditString::EditField1_KeyDown(const QString& key)
{
    const bool enter = key == QChar(3);
    // Shift as it is now, not as the key event remembers it.
    const bool shiftReturn = key == QChar(13) && platform::service<platform::Keyboard>().shiftDown();
    if (enter || shiftReturn) {
        // Without a child there is nowhere to write, but the dialog still closes as accepted.
        if (myNode)
            myNode->Value = mEditField->toPlainText();
        accept();
        return true;
    }
    if (key == QChar(27)) {
        reject();
        return true;
    }
    // Return without Shift ends up here unconsumed, so in the text area it starts a new line.
    return false;
}

bool wndPLEditString::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mEditField && event->type() == QEvent::KeyPress) {
        const QString key = KitKeys::KeyText(static_cast<QKeyEvent*>(event));
        if (!key.isEmpty() && EditField1_KeyDown(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void wndPLEditString::keyPressEvent(QKeyEvent* event)
{
    // The dialog's own Return and Enter would close it without writing.
    const QString key = KitKeys::KeyText(event);
    if (!key.isEmpty() && EditField1_KeyDown(key))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}
