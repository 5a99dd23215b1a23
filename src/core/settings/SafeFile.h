#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace core::settings {

// Every file the program writes goes through here: written whole under a temporary name and
// renamed over the old one, so a crash or a full disk never leaves half a file behind.
namespace SafeFile {

/// Writes `data` as the whole content of `path`. On failure the old file stays as it was,
/// no temporary file is left, and `error` (when given) says why.
bool write(const QString& path, const QByteArray& data, QString* error = nullptr);

/// As write, but the file is readable and writable by its owner only, from the moment it
/// exists: for files that carry a secret.
bool writePrivate(const QString& path, const QByteArray& data, QString* error = nullptr);

/// A file written in pieces, for files too large to be put together in memory first: the pieces
/// go to a temporary file beside it (SafeFileTemporary.h tells its name), which commit() makes
/// durable and renames over the old file. A writer that is destroyed before its commit, or whose
/// write failed, leaves the old file as it was and no temporary file; a writer whose process is
/// killed leaves its temporary file, which the next writer of the same file removes. A path that
/// is a symbolic link writes the file it leads to. The file keeps the permissions of the old
/// one; a new file gets those the user's file-creation mask gives.
class Writer {
public:
    explicit Writer(const QString& path);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    /// Creates the temporary file; false (and `error`) when it cannot be made.
    bool open(QString* error = nullptr);
    /// Makes the file readable and writable by its owner only, from the moment it exists;
    /// after open.
    bool restrictToOwner(QString* error = nullptr);
    /// Appends a piece; false (and `error`) when it cannot be written.
    bool write(QByteArrayView piece, QString* error = nullptr);
    /// Puts the file in place; false (and `error`) when that fails, the old file staying.
    bool commit(QString* error = nullptr);

private:
    static bool fail(QString* error, const QString& why);
    bool writeOut(QByteArrayView bytes, QString* error);
    bool flush(QString* error);
    bool putInPlace(QString* error);
    void discard();

    QString mPath;
    QString mTarget; // mPath with its symbolic links followed
    QString mTemporary;
    int mDescriptor = -1;
    // Small pieces are gathered before they go to the disk: one system call a piece would slow
    // a writer of many small pieces (a marker pack is written token by token).
    QByteArray mPending;
    bool mOwnerOnly = false;
    // Why a write failed: after one, the file has a hole and must never be put in place.
    QString mBroken;
};

/// Keeps a copy of a file that could not be read as `path` + ".bad", replacing an older copy,
/// so that overwriting it loses nothing; a file that cannot even be read is moved aside instead.
/// Returns the copy's path, empty when nothing could be kept.
QString keepBadCopy(const QString& path);

} // namespace SafeFile

} // namespace core::settings
