#pragma once

#include <QString>

// The file through which a second start hands its link to the running instance: the link
// text and one line end, in the user's own application-data folder.
namespace HandOverFile {

/// The file's path (native).
QString Path();

/// Writes `linkText` as the whole file, replacing an unread one. Throws IOException when the
/// file cannot be written.
void Write(const QString& linkText);

} // namespace HandOverFile
