#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the modal dialogs a test causes, one scripted step per dialog in the order they
// appear, and records each one's title and text. A dialog with no step left is rejected and
// counted as unexpected, so a test never hangs on one.
class ModalScript : public QObject {
public:
    struct Shown {
        QString kind; // "message", "folder", "file" or "colour"
        QString title;
        QString text; // the message box's text
        QColor colour; // where a colour dialog started
    };

    ModalScript();
    ~ModalScript() override;

    /// The next dialog is a message box: press its button labelled `button` ("OK", "Yes"…).
    ModalScript& press(const QString& button);
    /// The next dialog is a folder dialog: choose `folder`.
    ModalScript& chooseFolder(const QString& folder);
    /// The next dialog is a folder dialog: cancel it.
    ModalScript& cancelFolder();
    /// The next dialog is a file dialog: choose the file `path`.
    ModalScript& chooseFile(const QString& path);
    /// The next dialog is a colour dialog: choose `colour`.
    ModalScript& chooseColour(const QColor& colour);
    /// The next dialog, whatever it is: cancel it.
    ModalScript& cancel() { return cancelFolder(); }
    /// The next dialog, whatever it is: run `step`, which must close it.
    ModalScript& then(std::function<void(QWidget*)> step);

    QList<Shown> shown;
    int unexpected = 0;
    int stepsLeft() const { return int(mSteps.size()); }

private:
    void poll();

    QTimer mTimer;
    QList<std::function<void(QWidget*)>> mSteps;
    QPointer<QWidget> mLastHandled;
};
