/*
 * Converts a tile to sextant text: it chooses a centre and span for the facet, turns the tile's
 * distance from the centre into an angle per axis, folds that into a hemisphere and formats it.
 * mirrored must run before borrow, because mirroring can leave negative minutes that borrow
 * settles.
 */
#include "finder/AtlasSextant.h"

#include <cmath>

namespace finder {

namespace {

constexpr qint64 kWorldWidth = 5120;
constexpr qint64 kLostLandsTop = 2304;

// The centre tile, and the number of tiles that make up 360 degrees on each axis.
struct Frame {
    double cx = 0;
    double cy = 0;
    double w = 0;
    double h = 0;
};

struct Axis {
    qint64 degrees = 0;
    qint64 minutes = 0;
    bool flag = true;
};

// Both parts are cut toward zero and share the angle's sign: -8.79 gives -8 and -47, then 172 and
// -47 with a false flag.
Axis axisOf(double angle)
{
    Axis axis;
    axis.degrees = qint64(std::trunc(angle));
    axis.minutes = qint64(std::trunc((angle - double(axis.degrees)) * 60.0));
    // 180 itself stays; only 181 and beyond wrap.
    while (axis.degrees >= 181) {
        axis.degrees -= 180;
        axis.flag = !axis.flag;
    }
    while (axis.degrees <= -1) {
        axis.degrees += 180;
        axis.flag = !axis.flag;
    }
    return axis;
}

/// Mirrors the axis into the other hemisphere when its flag or its minutes say so; true when
/// it did.
bool mirrored(Axis& axis)
{
    if (axis.flag && axis.minutes >= 0)
        return false;
    // 172 and -47 become 8 and 47. Degrees of 0 are left alone, so -0.5 reads 0°30' and not
    // 180°30'.
    axis.minutes = -axis.minutes;
    if (axis.degrees != 0)
        axis.degrees = 180 - axis.degrees;
    return true;
}

// Makes negative minutes positive by taking one degree: 200.5 folds to 20 and 30, mirrors to 160
// and -30, and ends as 159 and 30.
void borrow(Axis& axis)
{
    if (axis.minutes <= -1) {
        axis.degrees -= 1;
        axis.minutes += 60;
    }
}

QString part(const Axis& axis, QChar letter)
{
    return QString::number(axis.degrees) + QStringLiteral("\u00B0") + QString::number(axis.minutes)
           + QLatin1Char('\'') + letter;
}

} // namespace

QString AtlasLatLong(core::model::FacetID facet, core::model::MapPoint tile, QSize picture)
{
    Frame frame{0, 0, double(picture.width()), double(picture.height())};
    if (facet == 0 || facet == 1) {
        if (tile.X < kWorldWidth) {
            frame.cx = 1323;
            frame.cy = 1624;
        } else if (tile.Y >= kLostLandsTop) {
            frame.cx = 5936;
            frame.cy = 3112;
        } else {
            return QStringLiteral("Dungeon");
        }
    } else if (facet == 3) {
        frame = Frame{1323, 1624, 7168, 4096};
    } else {
        frame.cx = std::trunc(frame.w * 0.5);
        frame.cy = std::trunc(frame.h * 0.5);
    }
    if (frame.w <= 0 || frame.h <= 0)
        return QString();

    // With a span of 7168, 100 tiles east of the centre are 5.02 degrees, shown as 5°1'E.
    Axis eastWest = axisOf(double(tile.X - qint64(frame.cx)) * 360.0 / frame.w);
    Axis southNorth = axisOf(double(tile.Y - qint64(frame.cy)) * 360.0 / frame.h);
    const QChar eastWestLetter = mirrored(eastWest) ? QLatin1Char('W') : QLatin1Char('E');
    const QChar southNorthLetter = mirrored(southNorth) ? QLatin1Char('N') : QLatin1Char('S');
    borrow(eastWest);
    borrow(southNorth);
    return part(southNorth, southNorthLetter) + QLatin1Char(' ') + part(eastWest, eastWestLetter);
}

} // namespace finder
