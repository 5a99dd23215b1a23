/*
 * Plays a queue of steps against the dialogs a test opens. The public methods only append a step;
 * a timer that keeps running in a modal dialog's event loop calls poll(), which records each new
 * dialog and hands it to the next step. Steps must therefore be queued before the call that opens
 * the dialog, as that call may block until it closes.
 */
#include "ModalScript.h"
#include "WaitingDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

ModalScript::ModalScript()
{
    connect(&mTimer, &QTimer::timeout, this, &ModalScript::poll);
    mTimer.start(5);
}

ModalScript::~ModalScript() = default;

ModalScript& ModalScript::press(const QString& button)
{
    return then([button](QWidget* widget) {
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            for (QAbstractButton* candidate : box->buttons()) {
                // The mnemonic mark is dropped and case ignored, so "yes" presses a button
                // labelled "&Yes".
                if (candidate->text().remove(QLatin1Char('&')).compare(button, Qt::CaseInsensitive) == 0) {
                    candidate->click();
                    return;
                }
            }
        }
        // Reached when the dialog is no message box or has no such button: rejecting it lets the
        // blocked test go on.
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
    });
}

namespace {

// A step for a dialog of one kind: any other dialog in its place is rejected.
template <class Dialog>
std::function<void(QWidget*)> answer(std::function<void(Dialog*)> step)
{
    return [step](QWidget* widget) {
        if (auto* dialog = qobject_cast<Dialog*>(widget))
            step(dialog);
        else if (auto* other = qobject_cast<QDialog*>(widget))
            other->reject();
    };
}

} // namespace

ModalScript& ModalScript::chooseFolder(const QString& folder)
{
    return then(answer<QFileDialog>([folder](QFileDialog* dialog) {
        dialog->setDirectory(folder);
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    }));
}

ModalScript& ModalScript::chooseFile(const QString& path)
{
    return then(answer<QFileDialog>([path](QFileDialog* dialog) {
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    }));
}

ModalScript& ModalScript::chooseColour(const QColor& colour)
{
    return then(answer<QColorDialog>([colour](QColorDialog* dialog) {
        dialog->setCurrentColor(colour);
        dialog->accept();
    }));
}

ModalScript& ModalScript::cancelFolder()
{
    return then([](QWidget* widget) {
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
    });
}

ModalScript& ModalScript::then(std::function<void(QWidget*)> step)
{
    mSteps << std::move(step);
    return *this;
}

void ModalScript::poll()
{
    QWidget* widget = WaitingDialog();
    // A dialog may stay visible over several ticks, and this keeps it from using up a second step.
    // The guarded pointer clears itself when the dialog is destroyed, so a new one at the same
    // address is still handled.
    if (!widget || widget == mLastHandled || !widget->isVisible())
        return;
    mLastHandled = widget;
    // Filled in before the step runs, so it shows the dialog as it opened, such as the colour it
    // started with. Other kinds of dialog leave only a title.
    Shown record;
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        record.kind = QStringLiteral("message");
        record.text = box->text();
    } else if (auto* files = qobject_cast<QFileDialog*>(widget)) {
        record.kind = files->fileMode() == QFileDialog::Directory ? QStringLiteral("folder") : QStringLiteral("file");
    } else if (auto* colours = qobject_cast<QColorDialog*>(widget)) {
        record.kind = QStringLiteral("colour");
        record.colour = colours->currentColor();
    }
    record.title = widget->windowTitle();
    shown << record;
    if (mSteps.isEmpty()) {
        ++unexpected;
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
        return;
    }
    mSteps.takeFirst()(widget);
}
