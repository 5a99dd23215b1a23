#pragma once

#include <QImage>
#include <QMutex>
#include <QString>

// One facet that has map images in the Maps folder: its number, its two image files and,
// once preloaded, their pictures. Shared by std::shared_ptr between the facet list, the map and
// the atlas. Preload may run on a loader thread while the UI asks for pictures.
class MapFacet {
public:
    MapFacet(qint64 id, const QString& imageFile, const QString& rotatedFile);

    /// The flat and the rotated picture: the cached ones when preloaded, else read anew.
    void GetPictures(QImage& flat, QImage& rotated) const;
    /// Reads both pictures into the cache.
    void Preload();
    /// Drops both cached pictures.
    void Unload();
    bool isLoaded() const;
    /// The preloaded flat picture, shared, not copied; null unless preloaded.
    QImage PreloadedMap() const
    {
        QMutexLocker lock(&mLock);
        return Map;
    }

    const qint64 ID;
    const QString Name;        // the display name
    const QString ImageFile;   // native path of the flat image
    const QString RotatedFile; // native path of the rotated image

private:
    mutable QMutex mLock;
    QImage Map;
    QImage MapRotated;
};
