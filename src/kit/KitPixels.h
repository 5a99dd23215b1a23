#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QSize>

class QImage;
class QPainter;
class QWidget;

// Where the kit's one-pixel lines and device-pixel pictures fall on the screen's pixels.
//
// At a fractional scale (150 % puts a logical pixel on one and a half device pixels) Qt rounds
// a widget's area, and a filled rectangle, to whole device pixels edge by edge. A line drawn
// with a one-pixel pen at the coordinate of a widget's edge pixel covers the logical pixel
// centred on that coordinate: half of it outside the widget, or under a child placed one
// logical pixel in. At 1 and 2 some of it always shows; at 1.25, 1.5 and 1.75 the rounding can
// leave none, and a frame loses a side. The kit draws such lines here: on the device pixels the
// pen covers, and never without the first device pixel of the logical pixel the line names,
// which is the widget's own and no child's. At scales 1 and 2 those are exactly the pen's
// pixels, so the kit looks there as it always did.
namespace KitPixels {

/// The line a one-pixel pen draws from (from, y) to (to, y), or (x, from) to (x, to), both
/// ends included; see above.
void HorizontalLine(QPainter& painter, int y, int from, int to, const QColor& colour);
void VerticalLine(QPainter& painter, int x, int from, int to, const QColor& colour);

/// The frame a one-pixel pen draws with drawRect(area.adjusted(0, 0, -1, -1)), along the edge
/// pixels of `area`; see above. A side of no colour (alpha 0) is left out; the top and bottom
/// lines take the corners.
struct FrameColours {
    QColor top, bottom, left, right;
};
void Frame(QPainter& painter, const QRect& area, const FrameColours& colours);
void Frame(QPainter& painter, const QRect& area, const QColor& colour);
/// The frame of a control whose children lie one logical pixel inside `area`: Frame, its left
/// and top lines reaching on to the device pixel where the children begin. The pen's pixels
/// around the left or top edge can end a pixel short of them (at 1.5, 1.75 and 2), and the
/// control's ground would show between its frame and its children there.
void FrameAroundChildren(QPainter& painter, const QRect& area, const QColor& colour);

/// Draws `picture`, made in device pixels for the area `into` (trunc(scale × size) of them),
/// one picture pixel to a device pixel from the device pixel where the corner of `into` falls.
/// Scaling it into `into` would stretch it over a fraction of a pixel and drop or double a row
/// of it, the frame's as likely as any. A picture of another size, or a painter that rotates,
/// gets it scaled into `into`.
void DrawDevicePicture(QPainter& painter, const QImage& picture, const QRectF& into);

/// The size of a picture for DrawDevicePicture to put on `area` of `widget` (in the widget's
/// coordinates) as the widget's window shows it at `scale`: the device pixels the area covers
/// there, each edge rounded as Qt rounds a widget's area. trunc(scale × size) would leave the
/// last row or column of those pixels unpainted wherever the area's edges fall on fractions of
/// a pixel. At a scale other than the widget's own (a stand-in), trunc(scale × size).
QSize PictureSize(const QWidget& widget, const QRectF& area, double scale);

} // namespace KitPixels
