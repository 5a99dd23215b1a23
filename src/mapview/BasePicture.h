#pragma once

#include "mapview/MapLayer.h"

#include <QByteArray>
#include <QImage>

class QPainter;

// The bottom of the map picture, the facet picture with the overlays over it, kept while the
// view and the overlays stay as they were: a map at rest (the own character standing, members
// walking about) then repaints the two as one copy. A view that moves on every picture pays
// nothing, since the copy is kept only once the same key came twice in a row.
class BasePicture {
public:
    /// Everything the facet picture and the overlays are drawn from in `frame`.
    static QByteArray KeyOf(const MapFrame& frame);

    /// Draws the kept picture at (0, 0) when it was kept under `key`; false when none is.
    bool Draw(QPainter& g, const QByteArray& key) const;
    /// After the two layers were drawn into g: keeps what g's picture holds now, when `key`
    /// is the one of the picture before and g paints straight onto a picture of the area.
    void Offer(QPainter& g, const QByteArray& key);
    /// Forgets the kept picture.
    void Clear();

private:
    QImage mPicture;
    QByteArray mKey;      // of mPicture
    QByteArray mLastKey;  // of the last picture drawn without it
};
