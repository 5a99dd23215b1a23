/*
 * Opens map pictures by path, with every failure ending in a null image.
 */
#include "core/model/MapPictures.h"

#include <QImageReader>

namespace core::model {

namespace {

QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    // The pixels stay as stored, since an orientation tag that turned the picture would shift map
    // coordinates.
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace

QImage OpenMap(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Only three characters count, so "map.jpeg" ends in "peg" and gives a null image.
    const QString ending = path.right(3);
    if (ending.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
        return OpenPNG(path);
    if (ending.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        return readPicture(path);
    return {};
}

QImage OpenPNG(const QString& path)
{
    if (path.isEmpty())
        return {};
    return readPicture(path);
}

} // namespace core::model
