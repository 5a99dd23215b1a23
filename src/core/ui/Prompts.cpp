#include "core/ui/Prompts.h"

#include "core/app/Version.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

using namespace core::app;

namespace core::ui {

int RunOwnedBox(QMessageBox* box)
{
    const QPointer<QMessageBox> guard(box);
    const int answer = box->exec();
    if (!guard)
        return -1;
    delete guard.data();
    return answer;
}

void ShowMessage(const QString& message, QWidget* over)
{
    auto* box = new QMessageBox(QMessageBox::Information, Version::ProductName(), message, QMessageBox::Ok,
                                over ? over->window() : nullptr);
    // Notices carry texts from outside (a server's message, a file's name): never markup.
    box->setTextFormat(Qt::PlainText);
    RunOwnedBox(box);
}

QString SelectFolder(const QString& title, const QString& preset)
{
    QFileDialog dialog(nullptr, title, preset);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

QString SelectFile()
{
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace core::ui
