#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrows beside a number field: they hold no value and take no keyboard
// focus; each press is reported and the window steps the field's text.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QToolButton* upButton() const { return mUp; }
    QToolButton* downButton() const { return mDown; }

signals:
    void UpPressed();
    void DownPressed();

private:
    QToolButton* mUp;
    QToolButton* mDown;
};
