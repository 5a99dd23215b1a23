#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

/// The shown dialog that waits for the user's answer: the modal one, else a notice the program
/// opened by itself, which waits without having taken the keyboard (and so is not modal).
inline QWidget* WaitingDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QMessageBox*>(window))
            return window;
    return nullptr;
}
