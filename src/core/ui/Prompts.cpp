#include "core/ui/Prompts.h"

#include "core/app/Version.h"
#include "core/ui/WindowExtensions.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

using namespace core::app;

namespace core::ui {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// While a notice that came by itself waits, the user's clicks and keys in the program's other
// windows (and their close boxes) go nowhere, as under a modal notice; when the user turns to
// one of those windows, the notice comes forward with the keyboard, as Qt hands a modal
// window's activation on. The modal window the notice stands over is held too; the notices that
// wait so, and any modal window opened meanwhile, take what comes.
class NoticeHold final : public QObject {
public:
    NoticeHold(QWidget& notice, QWidget* modalBelow) : mNotice(&notice), mModalBelow(modalBelow)
    {
        waiting().append(mNotice);
        qApp->installEventFilter(this);
    }
    ~NoticeHold() override
    {
        qApp->removeEventFilter(this);
        waiting().removeAll(mNotice);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!mNotice || !widget || !isHeld(*widget))
            return false;
        if (event->type() == QEvent::WindowActivate && widget->isWindow()) {
            // After the activation that brought it has run its course.
            QTimer::singleShot(0, mNotice, [notice = mNotice] { WindowExtensions::SetForegroundWindow(*notice); });
            return false;
        }
        return event->spontaneous() && isUserInput(event->type());
    }

private:
    static QList<QPointer<QWidget>>& waiting()
    {
        static QList<QPointer<QWidget>> notices;
        return notices;
    }

    bool isHeld(const QWidget& widget) const
    {
        const QWidget* window = widget.window();
        if (waiting().contains(window) || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            return false;
        return !window->isModal() || window == mModalBelow;
    }

    QPointer<QWidget> mNotice;
    QPointer<QWidget> mModalBelow;
};

// A notice that opens while a modal window of the program waits stands over that window and
// belongs to it (as its transient): Qt holds every window that does not, and the notice could not
// be answered. Only the native window is tied to it, so the notice outlives the modal window
// should that close first. Qt ties it to its parent's window again as its modality is set, so
// this comes after that, before it is shown.
void standOver(QWidget& notice, const QWidget* modal)
{
    if (!modal || !modal->windowHandle())
        return;
    notice.winId(); // makes the native window
    notice.windowHandle()->setTransientParent(modal->windowHandle());
}

// Shown without taking the keyboard, which a modal box would take as it opens; held by its own
// event loop as exec() holds a modal one. The answer is the box's result.
int runWithoutActivating(QMessageBox& box)
{
    const QPointer<QMessageBox> guard(&box);
    QWidget* const modal = QApplication::activeModalWidget();
    const NoticeHold hold(box, modal);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box.setWindowModality(Qt::NonModal); // Qt activates a modal window as it shows it
    standOver(box, modal);
    WindowExtensions::ShowWithoutActivating(box);
    loop.exec(QEventLoop::DialogExec);
    return guard ? guard->result() : -1;
}

QWidget* windowOf(QWidget* over)
{
    return over ? over->window() : nullptr;
}

// The file or folder the user chose in `dialog`, as a native path; empty when cancelled.
QString chosenPath(QFileDialog& dialog)
{
    if (RunFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

bool staysOnTop(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && window.isVisible()
        && window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

void PlaceAboveOwnWindows(QWidget& dialog)
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &dialog && staysOnTop(*window)) {
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
            return;
        }
    }
}

int RunOwnedBox(QMessageBox* box, NoticeOpening opening)
{
    const QPointer<QMessageBox> guard(box);
    PlaceAboveOwnWindows(*box);
    const int answer = opening == NoticeOpening::ByItself ? runWithoutActivating(*box) : box->exec();
    if (!guard)
        return -1;
    delete guard.data();
    return answer;
}

void ShowMessage(const QString& message, QWidget* over, NoticeOpening opening)
{
    auto* box = new QMessageBox(QMessageBox::Information, Version::ProductName(), message, QMessageBox::Ok,
                                windowOf(over));
    // Notices carry texts from outside (a server's message, a file's name): never markup.
    box->setTextFormat(Qt::PlainText);
    RunOwnedBox(box, opening);
}

int RunFileDialog(QFileDialog& dialog)
{
    PlaceAboveOwnWindows(dialog);
    return dialog.exec();
}

QString SelectFolder(QWidget* over, const QString& title, const QString& preset)
{
    QFileDialog dialog(windowOf(over), title, preset);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenPath(dialog);
}

QString SelectFile(QWidget* over)
{
    QFileDialog dialog(windowOf(over));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenPath(dialog);
}

QString SelectFileToSave(QWidget* over)
{
    QFileDialog dialog(windowOf(over));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chosenPath(dialog);
}

} // namespace core::ui
