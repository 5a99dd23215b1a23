#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// Answers every modal message box shown while it lives, with one key press (Escape unless
// told otherwise), and records what each box showed.
class MessageBoxAnswer : public QObject {
public:
    explicit MessageBoxAnswer(int key = Qt::Key_Escape);

    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString defaultButton;
    };
    QList<Seen> seen;

private:
    void answer();

    int mKey;
    QTimer mTimer;
};
