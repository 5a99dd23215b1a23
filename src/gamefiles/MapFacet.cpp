/*
 * Hands out a facet's two pictures from a cache guarded by mLock, or reads both from disk when
 * either is missing. Files are opened outside the lock, so another thread asking for pictures
 * doesn't wait for the disk.
 */
#include "gamefiles/MapFacet.h"

#include "core/model/MapPictures.h"
#include "gamefiles/modFacets.h"

MapFacet::MapFacet(qint64 id, const QString& imageFile, const QString& rotatedFile)
    : ID(id), Name(modFacets::DisplayName(id)), ImageFile(imageFile), RotatedFile(rotatedFile)
{
}

void MapFacet::GetPictures(QImage& flat, QImage& rotated) const
{
    {
        QMutexLocker locker(&mLock);
        if (!Map.isNull() && !MapRotated.isNull()) {
            flat = Map;
            rotated = MapRotated;
            return;
        }
    }
    flat = core::model::OpenMap(ImageFile);
    rotated = core::model::OpenMap(RotatedFile);
}

void MapFacet::Preload()
{
    const QImage flat = core::model::OpenMap(ImageFile);
    {
        // The flat picture is stored before the rotated one is read, so PreloadedMap can serve it
        // while isLoaded still returns false.
        QMutexLocker locker(&mLock);
        Map = flat;
    }
    const QImage rotated = core::model::OpenMap(RotatedFile);
    QMutexLocker locker(&mLock);
    MapRotated = rotated;
}

void MapFacet::Unload()
{
    QMutexLocker locker(&mLock);
    Map = QImage();
    MapRotated = QImage();
}

bool MapFacet::isLoaded() const
{
    QMutexLocker locker(&mLock);
    return !Map.isNull() && !MapRotated.isNull();
}
