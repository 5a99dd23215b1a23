#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

/// The shown dialog that waits for the user's answer: a notice the program opened by itself,
/// which waits without having taken the keyboard (and so is not modal), over a modal window of
/// the program or over none; else the modal dialog.
inline QWidget* WaitingDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isModal() || !qobject_cast<QMessageBox*>(window))
            continue;
        const QWindow* below = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
        if (!modal || (below && below == modal->windowHandle()))
            return window;
    }
    return modal;
}
