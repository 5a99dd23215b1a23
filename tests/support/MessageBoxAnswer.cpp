/*
 * Polls for a waiting message box on a short timer, which keeps firing inside the box's own event
 * loop while the test's call is blocked there. Each box found is recorded first and then sent the
 * key.
 */
#include "MessageBoxAnswer.h"
#include "WaitingDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

MessageBoxAnswer::MessageBoxAnswer(int key) : mKey(key)
{
    mTimer.setInterval(5);
    connect(&mTimer, &QTimer::timeout, this, &MessageBoxAnswer::answer);
    mTimer.start();
}

void MessageBoxAnswer::answer()
{
    auto* box = qobject_cast<QMessageBox*>(WaitingDialog());
    if (!box || !box->isVisible())
        return;
    // Copied before the key press, since closing the box may also destroy it.
    Seen s{box->windowTitle(), box->text(), box->icon(),
           box->defaultButton() ? box->defaultButton()->text() : QString()};
    s.window = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    s.overWindow = s.window && s.window->frameGeometry().contains(box->frameGeometry().center());
    seen.append(s);
    QTest::keyClick(box, Qt::Key(mKey));
}
