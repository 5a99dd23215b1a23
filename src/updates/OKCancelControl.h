#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// A panel of two push buttons that a window embeds in place of its own pair: the action button
// on the left (the window's default, pressed by Enter) and the cancel button on the right
// (pressed by Escape). The owner sets the captions before the panel opens, in its handler of
// Opening or before, and reacts to OKAction and CancelAction. Transparent, with no background
// of its own. UI thread only.
class OKCancelControl : public QWidget {
    Q_OBJECT
public:
    explicit OKCancelControl(QWidget* parent = nullptr);

    /// Opens the panel, once: raises Opening, then applies CancelButtonText and ActionButtonText
    /// to the buttons. Later calls do nothing; a panel shown unopened opens then.
    void Open();
    bool IsOpen() const { return mOpen; }

    /// Whether the action button is enabled; it stores nothing of its own.
    bool ActionButtonEnabled() const;
    void setActionButtonEnabled(bool enabled);

    /// Captions applied when the panel opens; changing them later changes no button.
    QString ActionButtonText = QStringLiteral("OK");
    QString CancelButtonText = QStringLiteral("Cancel");

    QPushButton* LeftButton = nullptr;
    QPushButton* RightButton = nullptr;

    static constexpr int kWidth = 212;
    static constexpr int kHeight = 54;

signals:
    void CancelAction(OKCancelControl* panel);
    void OKAction(OKCancelControl* panel);
    /// Before the captions are applied: the owner's last chance to set them.
    void Opening(OKCancelControl* panel);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addButton(const QString& caption, QRect geometry);
    void addKey(const QKeySequence& key, QPushButton* button);

    bool mOpen = false;
};
