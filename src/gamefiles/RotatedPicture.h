#pragma once

#include <QImage>
#include <QtGlobal>

// The facet picture turned 45 degrees clockwise about its centre into the smallest square that
// holds it, black where no map falls. The map canvas finds a tile in it through the same
// geometry: a source point (x, y) lands at
//   x' = S/2 + (x - w/2)·cos45 - (y - h/2)·sin45,  y' = S/2 + (x - w/2)·sin45 + (y - h/2)·cos45.
class RotatedPicture {
public:
    /// The side S of the square for a w x h picture: Ceil((w + h) / Sqrt(2)).
    static qint64 Side(qint64 width, qint64 height);

    /// A new picture: `source` turned, resampled bilinearly with its edges blended into the
    /// black. Three bytes per pixel (the source's RGB888 or BGR888 order, else RGB888). Rows are
    /// shared out over `threads` workers (0: one per processor); the result does not depend on
    /// how many.
    static QImage RotatePicture45(const QImage& source, int threads = 0);
};
