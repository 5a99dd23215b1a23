#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QColor;
class QPainter;

// Thin shapes filled over `g` in `colour` (alpha as Qt's, opacity), blended source-over: the
// rectangles and lines of the map's overlays. When g paints straight onto a 32-bit picture (no
// clip, no transform but a shift, source-over, full opacity) the pixels are written here, row
// by row; otherwise the painter draws them. Qt spreads every translucent fill of more than
// about a hundred rows over its thread pool, which costs far more than the fill itself for the
// one- or two-pixel-wide shapes of a grid.
namespace ThinFill {

/// Fills every rectangle; where they overlap a pixel is blended once.
void FillRects(QPainter& g, const QList<QRect>& rects, const QColor& colour);

/// The pixels a square pen of side `width` covers drawn from `from` to `to` (screen points
/// name pixels, so a line along an axis covers the same pixels as the rectangle it sweeps).
void FillSweptLine(QPainter& g, QPoint from, QPoint to, int width, const QColor& colour);

} // namespace ThinFill
