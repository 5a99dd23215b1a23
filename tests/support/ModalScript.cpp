#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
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
                if (candidate->text().remove(QLatin1Char('&')).compare(button, Qt::CaseInsensitive) == 0) {
                    candidate->click();
                    return;
                }
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
    });
}

ModalScript& ModalScript::chooseFolder(const QString& folder)
{
    return then([folder](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog) {
            if (auto* other = qobject_cast<QDialog*>(widget))
                other->reject();
            return;
        }
        dialog->setDirectory(folder);
        QMetaObject::invokeMethod(dialog, "accept");
    });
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
    QWidget* widget = QApplication::activeModalWidget();
    if (!widget || widget == mLastHandled || !widget->isVisible())
        return;
    mLastHandled = widget;
    Shown record;
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        record.kind = QStringLiteral("message");
        record.text = box->text();
    } else if (qobject_cast<QFileDialog*>(widget)) {
        record.kind = QStringLiteral("folder");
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
