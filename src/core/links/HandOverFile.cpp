/*
 * Passes a link between two runs of the program through one file: Write replaces its content, Take
 * reads and removes it. File access uses the path with Qt's separators, while error messages show
 * the native form.
 */
#include "core/links/HandOverFile.h"

#include "core/app/RuntimeException.h"
#include "core/settings/SafeFile.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace core::app;
using namespace core::settings;

namespace core::links {

namespace HandOverFile {
namespace {

QString filePath()
{
    return QDir::fromNativeSeparators(Path());
}

} // namespace

QString Path()
{
    const QString folder = QString::fromStdString(platform::service<platform::SpecialFolders>().applicationData());
    return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("org.corvandel.handover")));
}

void Write(const QString& linkText)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!SafeFile::writePrivate(path, (linkText + QStringLiteral("\r\n")).toUtf8(), &error))
        throw IOException(QStringLiteral("Cannot write ") + Path() + QStringLiteral(": ") + error);
}

std::optional<Contents> Take()
{
    QFile file(filePath());
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Cannot read ") + Path() + QStringLiteral(": ") + file.errorString());
    Contents contents;
    contents.text = QString::fromUtf8(file.readAll());
    contents.written = QFileInfo(file).lastModified();
    // readAll itself reports no failure, so the error is checked before the removal; a file that
    // was not fully read stays on disk.
    if (file.error() != QFileDevice::NoError)
        throw IOException(QStringLiteral("Cannot read ") + Path() + QStringLiteral(": ") + file.errorString());
    file.close();
    // A failed removal still returns the text, so the caller must recognise the same file on its
    // next look.
    contents.deleted = file.remove();
    return contents;
}

} // namespace HandOverFile

} // namespace core::links
