#pragma once

#include "kit/propertylist/PropertyListChild.h"

#include <QDialog>

class QPlainTextEdit;

// "Edit Value" for a multi-line text: Enter, or Return with Shift held, writes the text into
// the child and closes; Escape and the close box close without writing. Losing the focus to
// another window closes nothing.
class wndPLEditString : public QDialog {
    Q_OBJECT
public:
    wndPLEditString(const PropertyListChildPtr& child, QWidget* parent);

    QPlainTextEdit* EditField1() const { return mEditField; }
    /// A key typed into the text area, as a one-character text; True when consumed.
    bool EditField1_KeyDown(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PropertyListChildPtr myNode;
    QPlainTextEdit* mEditField = nullptr;
};
