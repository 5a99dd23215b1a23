/*
 * Replaces a file's content as a whole or leaves the old file standing, and copies an existing
 * file to the same name with ".bad" added.
 */
#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SafeFile {

bool write(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    // Without this, a folder that allows no temporary file would be written in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(data) != data.size()) {
        if (error)
            *error = file.errorString();
        // After cancelWriting, commit drops the temporary file and leaves `path` as it was.
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString keepBadCopy(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString copy = path + QStringLiteral(".bad");
    // QFile::copy refuses an existing target, so an earlier copy has to go first.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return {};
    return copy;
}

} // namespace SafeFile
