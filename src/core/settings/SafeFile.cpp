#include "core/settings/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace core::settings {

namespace SafeFile {

namespace {

bool writeWhole(const QString& path, const QByteArray& data, QString* error, bool ownerOnly)
{
    QSaveFile file(path);
    // Without this, a folder that allows no temporary file would be written in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The temporary file becomes the file, so its permissions are the file's.
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (file.write(data) != data.size()) {
        if (error)
            *error = file.errorString();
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

} // namespace

bool write(const QString& path, const QByteArray& data, QString* error)
{
    return writeWhole(path, data, error, false);
}

bool writePrivate(const QString& path, const QByteArray& data, QString* error)
{
    return writeWhole(path, data, error, true);
}

QString keepBadCopy(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString copy = path + QStringLiteral(".bad");
    QFile::remove(copy);
    if (QFile::copy(path, copy) || QFile::rename(path, copy))
        return copy;
    return {};
}

} // namespace SafeFile

} // namespace core::settings
