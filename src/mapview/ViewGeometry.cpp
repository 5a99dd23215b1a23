/*
 * Converts between map tiles, pixels of the picture on show and screen pixels. The way to the
 * screen turns about the picture centres first, then scales and shifts; the way back undoes the
 * shift and scale before it turns. The conversions read the public zoom, offsets and Rotated flag,
 * and the methods that centre or pin a point work by rewriting the offsets alone. setPictureSizes
 * has to supply the pivots before any rotated conversion, and again when the pictures change size.
 */
#include "mapview/ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

using core::model::MapPoint;

namespace {

// Sqrt(2) / 2, fixed so that the turn by 45 degrees rounds the same way on every machine.
constexpr double kHalfSqrt2 = 0.7071067811865476;
constexpr double kPi = 3.14159265358979323846;

QPoint wholePoint(double x, double y)
{
    return QPoint(ViewGeometry::WholeTowardZero(x), ViewGeometry::WholeTowardZero(y));
}

// A map point in the same whole numbers as a screen or picture point.
MapPoint wholeMapPoint(double x, double y)
{
    return MapPoint{ViewGeometry::WholeTowardZero(x), ViewGeometry::WholeTowardZero(y)};
}

// The flat picture's pixel of a map point: the same numbers.
QPoint flatPixel(MapPoint map)
{
    return wholePoint(double(map.X), double(map.Y));
}

} // namespace

int ViewGeometry::WholeTowardZero(double value)
{
    // Casting NaN or an out-of-range double to int is undefined in C++, so both are dealt with
    // before the cast: NaN and infinities give 0, and 3e9 is held at 2147483647.
    if (!std::isfinite(value))
        return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return int(std::trunc(std::clamp(value, low, high)));
}

int ViewGeometry::WholeFloor(double value)
{
    // -2.5 gives -3 here, where WholeTowardZero alone would give -2.
    return WholeTowardZero(std::floor(value));
}

void ViewGeometry::setPictureSizes(QSize flat, QSize rotated)
{
    Center_Unrotated = QPoint(WholeFloor(flat.width() * 0.5), WholeFloor(flat.height() * 0.5));
    Center_Rotated = QPoint(WholeFloor(rotated.width() * 0.5), WholeFloor(rotated.height() * 0.5));
}

QPoint ViewGeometry::XYFromCoords(MapPoint map) const
{
    const QPoint q = Rotated ? RotatePoint(map, 45) : flatPixel(map);
    // The floor comes before the whole offset is added, so scrolling moves all points alike and
    // never changes how they round: zoom 0.5, pixel 5 and offset 10 give 2 + 10 = 12.
    return wholePoint(std::floor(ZoomLevel * q.x()) + OffsetX, std::floor(ZoomLevel * q.y()) + OffsetY);
}

QTransform ViewGeometry::MapToScreen() const
{
    // QTransform applies the step added last first, so a point goes through these lines from the
    // bottom up: off the flat centre, turned, onto the rotated centre, zoomed, shifted.
    QTransform toScreen;
    toScreen.translate(OffsetX, OffsetY);
    toScreen.scale(ZoomLevel, ZoomLevel);
    if (Rotated) {
        toScreen.translate(Center_Rotated.x(), Center_Rotated.y());
        toScreen.rotate(45);
        toScreen.translate(-Center_Unrotated.x(), -Center_Unrotated.y());
    }
    return toScreen;
}

MapPoint ViewGeometry::CoordsFromXY(QPoint screen) const
{
    // Cut to a whole picture pixel before any turn: screen x 15 with offset 10 and zoom 2 gives
    // 2.5, so pixel 2.
    const QPoint picture = wholePoint((double(screen.x()) - OffsetX) / ZoomLevel,
                                      (double(screen.y()) - OffsetY) / ZoomLevel);
    return Rotated ? RotatePointRotated(picture, -45) : MapPoint{picture.x(), picture.y()};
}

QPointF ViewGeometry::MapPointAt(QPointF screen) const
{
    // At zoom 0 the transform has no inverse; Qt then returns the identity and `screen` comes back
    // unchanged.
    return MapToScreen().inverted().map(screen);
}

void ViewGeometry::PutMapPointAt(QPointF map, QPoint screen)
{
    // The offsets move every point drawn by the same amount; the way left is rounded, not
    // floored, so that turning the map there and back does not creep toward one corner.
    const QPointF drawn = MapToScreen().map(map);
    // A point drawn at 40.3 and wanted at 50 moves the offset by round(9.7) = 10 and lands at
    // 50.3.
    OffsetX = WholeTowardZero(OffsetX + std::round(screen.x() - drawn.x()));
    OffsetY = WholeTowardZero(OffsetY + std::round(screen.y() - drawn.y()));
}

QPoint ViewGeometry::RotatePoint(MapPoint p, double angle) const
{
    double c = kHalfSqrt2;
    double s = kHalfSqrt2;
    if (angle != 45) {
        c = std::cos(kPi * angle / 180);
        s = std::sin(kPi * angle / 180);
    }
    // The turn works on the distance from the flat centre and is then laid off from the rotated
    // one: 10 tiles right of the centre becomes floor(7.07) = 7 pixels right and 7 down.
    const double dx = double(p.X) - Center_Unrotated.x();
    const double dy = double(p.Y) - Center_Unrotated.y();
    return wholePoint(std::floor(dx * c - s * dy) + Center_Rotated.x(),
                      std::floor(c * dy + dx * s) + Center_Rotated.y());
}

MapPoint ViewGeometry::RotatePointRotated(QPoint p, double angle) const
{
    const double c = std::cos(kPi * angle / 180);
    const double s = std::sin(kPi * angle / 180);
    const double dx = double(p.x()) - Center_Rotated.x();
    const double dy = double(p.y()) - Center_Rotated.y();
    // Seven pixels right and 7 down at -45 degrees give 9.9 and about 0, so 9 tiles right and 0
    // down. Cutting also keeps a tiny negative rounding error at 0, where a floor would make it
    // -1.
    return wholeMapPoint(std::trunc(c * dx - s * dy) + Center_Unrotated.x(),
                         std::trunc(c * dy + s * dx) + Center_Unrotated.y());
}

VisibleMapArea ViewGeometry::VisibleArea(int width, int height) const
{
    // On the rotated map the screen's rectangle lies slanted across the tiles, so all four corners
    // are needed and the result is the upright box around them.
    const MapPoint corners[] = {CoordsFromXY(QPoint(0, 0)), CoordsFromXY(QPoint(width, 0)),
                                CoordsFromXY(QPoint(0, height)), CoordsFromXY(QPoint(width, height))};
    VisibleMapArea area{double(corners[0].X), double(corners[0].Y), double(corners[0].X), double(corners[0].Y)};
    for (const MapPoint& corner : corners) {
        area.Left = std::min(area.Left, double(corner.X));
        area.Right = std::max(area.Right, double(corner.X));
        area.Top = std::min(area.Top, double(corner.Y));
        area.Bottom = std::max(area.Bottom, double(corner.Y));
    }
    area.Left -= 1;
    area.Top -= 1;
    area.Right += 1;
    area.Bottom += 1;
    return area;
}

PictureSpan ViewGeometry::VisiblePicture(QSize picture, int width, int height) const
{
    const double z = ZoomLevel;
    // Written as a negation so that a NaN zoom is turned away along with 0 and negative ones
    // before the divisions.
    if (!(z > 0) || !std::isfinite(z))
        return {};
    const int x0 = std::max(0, WholeFloor(-OffsetX / z));
    const int y0 = std::max(0, WholeFloor(-OffsetY / z));
    // With offset -100, zoom 2, width 400 and a picture 1000 wide, x0 is 50 and x1 is 250 + 1 =
    // 251; Target then starts at 0 and is 402 wide.
    const int x1 = std::min(picture.width(), WholeTowardZero(std::ceil((width - OffsetX) / z) + 1));
    const int y1 = std::min(picture.height(), WholeTowardZero(std::ceil((height - OffsetY) / z) + 1));
    if (x0 >= x1 || y0 >= y1)
        return {};
    return {QRect(x0, y0, x1 - x0, y1 - y0),
            QRectF(OffsetX + z * x0, OffsetY + z * y0, z * (x1 - x0), z * (y1 - y0))};
}

void ViewGeometry::CenterOn(MapPoint map, int width, int height)
{
    const QPoint p = Rotated ? RotatePoint(map, 45) : flatPixel(map);
    // Width 800, zoom 2 and picture x 100 give 400 - 200 = 200.
    OffsetX = WholeTowardZero(width * 0.5 - ZoomLevel * p.x());
    OffsetY = WholeTowardZero(height * 0.5 - ZoomLevel * p.y());
}

QPointF ViewGeometry::PicturePointAt(QPoint screen) const
{
    return QPointF((double(screen.x()) - OffsetX) / ZoomLevel, (double(screen.y()) - OffsetY) / ZoomLevel);
}

void ViewGeometry::PutPicturePointAt(QPointF picture, QPoint screen)
{
    // Picture x 3.5 at zoom 1.5 scales to 5.25, floored to 5; for screen x 20 the offset becomes
    // 15 and the point is drawn at 20.25.
    OffsetX = WholeTowardZero(screen.x() - std::floor(ZoomLevel * picture.x()));
    OffsetY = WholeTowardZero(screen.y() - std::floor(ZoomLevel * picture.y()));
}

double ViewGeometry::Modulo(double a, double b)
{
    // Modulo(-1, 360) is 359, where std::fmod would give -1; a `b` of 0 gives NaN.
    return a - std::floor(a / b) * b;
}

qint64 ViewGeometry::GetDistance(MapPoint a, MapPoint b)
{
    return std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y));
}
