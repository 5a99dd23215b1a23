#include "core/settings/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace core::settings {

namespace SafeFile {

Writer::Writer(const QString& path) : mFile(path)
{
    // Without this, a folder that allows no temporary file would be written in place.
    mFile.setDirectWriteFallback(false);
}

Writer::~Writer()
{
    if (mOpen) {
        mFile.cancelWriting();
        mFile.commit(); // with the writing cancelled, this only removes the temporary file
    }
}

bool Writer::fail(QString* error)
{
    if (error)
        *error = mFile.errorString();
    return false;
}

bool Writer::open(QString* error)
{
    mOpen = mFile.open(QIODevice::WriteOnly);
    return mOpen || fail(error);
}

bool Writer::restrictToOwner(QString* error)
{
    // The temporary file becomes the file, so its permissions are the file's.
    return mFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || fail(error);
}

bool Writer::write(QByteArrayView piece, QString* error)
{
    return mFile.write(piece.data(), piece.size()) == piece.size() || fail(error);
}

bool Writer::commit(QString* error)
{
    mOpen = false;
    return mFile.commit() || fail(error);
}

namespace {

bool writeWhole(const QString& path, const QByteArray& data, QString* error, bool ownerOnly)
{
    Writer file(path);
    return file.open(error) && (!ownerOnly || file.restrictToOwner(error)) && file.write(data, error)
        && file.commit(error);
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
