#include "core/settings/SafeFile.h"

#include "core/settings/SafeFileTemporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::settings {

namespace SafeFile {

namespace {

constexpr qsizetype kPendingLimit = 64 * 1024;
constexpr int kLinkDepth = 32;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kPermissionBits = 0777;

QString systemError() { return qt_error_string(errno); }

QString followLinks(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < kLinkDepth && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    // A loop of links stays a link, which the rename then replaces.
    return file.isSymLink() ? QFileInfo(path).absoluteFilePath() : file.absoluteFilePath();
}

// The process's file-creation mask, read without changing it: umask() can only be read by
// setting it, which would race with every other thread creating a file meanwhile.
mode_t creationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask) & kPermissionBits;
        }
    }
    return S_IWGRP | S_IWOTH; // the usual mask, where the kernel does not tell it
}

// The permissions the written file takes: the old file's, or those a new file gets.
mode_t finalPermissions(const QString& target, bool ownerOnly)
{
    if (ownerOnly)
        return kOwnerOnly;
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0)
        return old.st_mode & kPermissionBits;
    return (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~creationMask();
}

} // namespace

Writer::Writer(const QString& path) : mPath(path) {}

Writer::~Writer()
{
    discard();
}

bool Writer::fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

void Writer::discard()
{
    if (mDescriptor < 0)
        return;
    // Removed while still held, so no clean-up of another writer can mistake it meanwhile.
    ::unlink(QFile::encodeName(mTemporary).constData());
    ::close(mDescriptor);
    mDescriptor = -1;
    mPending.clear();
}

bool Writer::open(QString* error)
{
    if (mDescriptor >= 0)
        return fail(error, QStringLiteral("The file is already open"));
    mTarget = followLinks(mPath);
    const QFileInfo target(mTarget);
    if (target.isDir())
        return fail(error, QStringLiteral("%1 is a folder").arg(mPath));
    if (target.exists() && !target.isWritable())
        return fail(error, QStringLiteral("Existing file %1 is not writable").arg(mPath));
    Temporary::removeLeftovers(mTarget);
    const Temporary::Created made = Temporary::create(mTarget, error);
    if (made.descriptor < 0)
        return false;
    mDescriptor = made.descriptor;
    mTemporary = made.path;
    mBroken.clear();
    mPending.reserve(kPendingLimit);
    return true;
}

bool Writer::restrictToOwner(QString* error)
{
    if (mDescriptor < 0)
        return fail(error, QStringLiteral("The file is not open"));
    // The temporary file is the owner's alone from its creation; this keeps it so once it is
    // the file.
    mOwnerOnly = true;
    return true;
}

bool Writer::writeOut(QByteArrayView bytes, QString* error)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(mDescriptor, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            mBroken = written < 0 ? systemError() : QStringLiteral("The disk took no more data");
            return fail(error, mBroken);
        }
        bytes = bytes.sliced(written);
    }
    return true;
}

bool Writer::flush(QString* error)
{
    const bool written = writeOut(mPending, error);
    mPending.resize(0); // keeps its room for the next pieces
    return written;
}

bool Writer::write(QByteArrayView piece, QString* error)
{
    if (mDescriptor < 0)
        return fail(error, QStringLiteral("The file is not open"));
    if (!mBroken.isEmpty())
        return fail(error, mBroken);
    if (mPending.size() + piece.size() > kPendingLimit && !flush(error))
        return false;
    if (piece.size() >= kPendingLimit)
        return writeOut(piece, error);
    mPending.append(piece);
    return true;
}

bool Writer::putInPlace(QString* error)
{
    if (!mBroken.isEmpty())
        return fail(error, mBroken);
    if (!flush(error))
        return false;
    // The content reaches the disk before the new name does, so a power cut finds the old file
    // or the new one whole. fdatasync is enough: what a rename needs is the data and the size;
    // a full fsync costs a journal commit on every write of the settings file.
    if (::fchmod(mDescriptor, finalPermissions(mTarget, mOwnerOnly)) != 0 || ::fdatasync(mDescriptor) != 0)
        return fail(error, systemError());
    // The temporary file stays open, and so locked, until it has its final name.
    if (::rename(QFile::encodeName(mTemporary).constData(), QFile::encodeName(mTarget).constData()) != 0)
        return fail(error, systemError());
    return true;
}

bool Writer::commit(QString* error)
{
    if (mDescriptor < 0)
        return fail(error, QStringLiteral("The file is not open"));
    if (!putInPlace(error)) {
        discard();
        return false;
    }
    ::close(mDescriptor);
    mDescriptor = -1;
    mPending.clear();
    return true;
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
