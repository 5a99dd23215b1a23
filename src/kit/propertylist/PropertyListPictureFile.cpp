#include "kit/propertylist/PropertyListPictureFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace PropertyListPictureFile {

qint64 LimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    // 0 means no limit for the reader; the file size is still held to the default.
    return qint64(megabytes > 0 ? megabytes : 128) * 1024 * 1024;
}

QImage Open(const QString& path)
{
    const QFileInfo file(path);
    // isFile is true for regular files only (and links to them): no FIFO, socket or device.
    if (path.isEmpty() || !file.isFile() || file.size() > LimitBytes())
        return {};
    QImageReader reader(file.absoluteFilePath());
    QImage picture;
    if (!reader.read(&picture))
        return {};
    return picture;
}

} // namespace PropertyListPictureFile
