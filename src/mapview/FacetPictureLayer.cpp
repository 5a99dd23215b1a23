#include "mapview/FacetPictureLayer.h"

#include <QPainter>

#include <cmath>

namespace {

// The whole pixels that a scaled picture drawn into `target` covers completely.
QRect coveredPixels(const QRectF& target)
{
    const int left = ViewGeometry::WholeTowardZero(std::ceil(target.left()));
    const int top = ViewGeometry::WholeTowardZero(std::ceil(target.top()));
    const int right = ViewGeometry::WholeFloor(target.right());
    const int bottom = ViewGeometry::WholeFloor(target.bottom());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Paints black over `area` except `keep`, which the picture will cover.
void fillAround(QPainter& g, const QRect& area, const QRect& keep)
{
    const QColor black(0, 0, 0);
    if (keep.isEmpty()) {
        g.fillRect(area, black);
        return;
    }
    const QRect top(area.left(), area.top(), area.width(), keep.top() - area.top());
    const QRect bottom(area.left(), keep.bottom() + 1, area.width(), area.bottom() - keep.bottom());
    const QRect left(area.left(), keep.top(), keep.left() - area.left(), keep.height());
    const QRect right(keep.right() + 1, keep.top(), area.right() - keep.right(), keep.height());
    for (const QRect& band : {top, bottom, left, right}) {
        if (!band.isEmpty())
            g.fillRect(band, black);
    }
}

} // namespace

void FacetPictureLayer::Paint(QPainter& g, const MapFrame& frame)
{
    const QRect area(0, 0, frame.Width, frame.Height);
    const PictureSpan span = frame.View.VisiblePicture(frame.FacetMap.size(), frame.Width, frame.Height);
    // An opaque picture hides what lies below it, so black is needed only around it.
    QRect covered;
    if (!span.isEmpty() && !frame.FacetMap.hasAlphaChannel())
        covered = coveredPixels(span.Target).intersected(area);
    fillAround(g, area, covered);
    if (!span.isEmpty())
        g.drawImage(span.Target, frame.FacetMap, span.Source);
}
