#pragma once

#include <QImage>
#include <QString>

// The picture a Picture property names by its path. A record may come from an imported
// document, so the path is anything: only a regular file is opened (a pipe or a device would
// block the UI thread), and only within the image reader's allocation limit.
namespace PropertyListPictureFile {

/// The picture in the file at `path`; a null picture when there is no regular file there, the
/// file is larger than the limit or it is no readable picture.
QImage Open(const QString& path);

/// The limit in bytes: the image reader's allocation limit (128 MB unless the program sets
/// another), for the file and for the decoded picture alike.
qint64 LimitBytes();

} // namespace PropertyListPictureFile
