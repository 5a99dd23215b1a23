#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace core::links {

// The file through which a second start hands its link to the running instance: the link
// text and one line end, in the user's own application-data folder.
namespace HandOverFile {

/// The file's path (native).
QString Path();

/// Writes `linkText` as the whole file, replacing an unread one. Throws IOException when the
/// file cannot be written.
void Write(const QString& linkText);

/// What one look at the file found.
struct Contents {
    QString text;
    QDateTime written; // when the file was last written
    bool deleted = false;
};

/// Reads the whole file and deletes it; none when there is no file. A failure to delete is
/// reported in `deleted`, not thrown. Throws IOException when the file cannot be read.
std::optional<Contents> Take();

} // namespace HandOverFile

} // namespace core::links
