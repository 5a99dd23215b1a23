#pragma once

#include <QDialog>

// What the list and date editor windows share: "Edit Value" without a frame, 217 × 226,
// modal over the list's window, closed without writing by Escape or by losing the focus.
// Keys reach Event_KeyDown as one-character texts.
class PropertyListPopupEditor : public QDialog {
    Q_OBJECT
public:
    explicit PropertyListPopupEditor(QWidget* parent);

    /// Escape cancels; the editors add their own confirming keys. True when consumed.
    virtual bool Event_KeyDown(const QString& key);
    void Event_Deactivated();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
