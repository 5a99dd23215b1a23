/*
 * Works out where the hand-over file lies and writes a link into it, reporting failure as an
 * IOException.
 */
#include "core/HandOverFile.h"

#include "core/RuntimeException.h"
#include "core/SafeFile.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

namespace HandOverFile {

QString Path()
{
    const QString folder = QString::fromStdString(platform::service<platform::SpecialFolders>().applicationData());
    return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("org.corvandel.handover")));
}

void Write(const QString& linkText)
{
    const QString path = Path();
    // The folder may not exist yet. The result needs no test here, because without the folder the
    // write below fails and gives the reason.
    QDir().mkpath(QFileInfo(QDir::fromNativeSeparators(path)).absolutePath());
    QString error;
    if (!SafeFile::write(QDir::fromNativeSeparators(path), (linkText + QStringLiteral("\r\n")).toUtf8(), &error))
        throw IOException(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
}

} // namespace HandOverFile
