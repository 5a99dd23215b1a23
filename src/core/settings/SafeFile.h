#pragma once

#include <QByteArray>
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

/// Keeps a copy of a file that could not be read as `path` + ".bad", replacing an older copy,
/// so that overwriting it loses nothing; a file that cannot even be read is moved aside instead.
/// Returns the copy's path, empty when nothing could be kept.
QString keepBadCopy(const QString& path);

} // namespace SafeFile

} // namespace core::settings
