#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

// Answers every message box shown while it lives (modal, or waiting without the keyboard),
// with one key press (Escape unless told otherwise), and records what each box showed.
class MessageBoxAnswer : public QObject {
public:
    explicit MessageBoxAnswer(int key = Qt::Key_Escape);

    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString defaultButton;
        /// The window the box belongs to (its parent's window); null for a box of no window.
        QPointer<QWidget> window;
        /// The box's middle lies within that window's frame.
        bool overWindow = false;
    };
    QList<Seen> seen;

private:
    void answer();

    int mKey;
    QTimer mTimer;
};
