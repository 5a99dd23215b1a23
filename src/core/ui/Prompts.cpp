#include "core/ui/Prompts.h"

#include "core/app/Version.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

using namespace core::app;

namespace core::ui {

void ShowMessage(const QString& message)
{
    QMessageBox box(QMessageBox::Information, Version::ProductName(), message, QMessageBox::Ok);
    // Notices carry texts from outside (a server's message, a file's name): never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
