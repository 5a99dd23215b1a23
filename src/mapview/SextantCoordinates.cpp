#include "mapview/SextantCoordinates.h"

#include "core/settings/ValueText.h"
#include "mapview/ViewGeometry.h"

#include <algorithm>
#include <cmath>

using core::model::FacetID;
using core::model::MapPoint;

namespace {

constexpr double kWidth = 5120;  // tiles across 360 degrees of longitude
constexpr double kHeight = 4096; // tiles down 360 degrees of latitude
constexpr double kMinutesAround = 21600;
constexpr MapPoint kMainCentre{1323, 1624};
constexpr MapPoint kLostLandsCentre{5936, 3112};

bool feluccaOrTrammel(FacetID facet)
{
    return facet == 0 || facet == 1;
}

// An angle in minutes held to -10800 .. 10800 once each way, as the grid wraps.
double wrapped(double minutes)
{
    if (minutes > kMinutesAround / 2)
        minutes -= kMinutesAround;
    if (minutes < -kMinutesAround / 2)
        minutes += kMinutesAround;
    return minutes;
}

// "12.34'" for an angle of 754 minutes: whole degrees, then the minutes to the nearest whole
// number (a half going up), carried into the degrees when they come to 60.
QString angleText(double minutes)
{
    qint64 degrees = qint64(std::floor(minutes / 60));
    double rest = ViewGeometry::Modulo(minutes, 60);
    if (std::floor(rest + 0.5) >= 60) {
        ++degrees;
        rest = 0;
    }
    const qint64 wholeMinutes = qint64(std::floor(rest + 0.5));
    return QString::number(degrees) + QLatin1Char('.') + QStringLiteral("%1").arg(wholeMinutes, 2, 10, QLatin1Char('0'))
           + QLatin1Char('\'');
}

// The `index`-th field (from 0) of `text` split at `separator`; empty past the last.
QString field(const QString& text, QChar separator, int index)
{
    return text.section(separator, index, index);
}

// One part of a sextant text, "12.34'N": its angle in degrees and whether its letter is
// `letter` (north or west), letter case ignored.
struct SextantPart {
    double degrees = 0;
    bool flipped = false;
};

SextantPart readPart(const QString& part, QChar letter)
{
    QString number = part;
    number.replace(QLatin1Char('o'), QLatin1Char('.')).replace(QChar(0x00B0), QLatin1Char('.'));
    // Degrees and minutes are the whole part and the first two decimal places of the number
    // held with four places, counted in whole ten-thousandths so that 12.34 gives 34 exactly.
    constexpr double kLargest = 1e12; // far past any grid, well inside a 64-bit count
    const double value = std::clamp(core::settings::Val(number), -kLargest, kLargest);
    const qint64 tenThousandths = std::llround(value * 10000);
    const qint64 degrees = qint64(std::floor(double(tenThousandths) / 10000));
    const qint64 minutes = (tenThousandths - degrees * 10000) / 100;
    SextantPart result;
    result.degrees = double(degrees) + double(minutes) / 60;
    result.flipped = field(part, QLatin1Char('\''), 1).compare(QString(letter), Qt::CaseInsensitive) == 0;
    return result;
}

qint64 wrappedOnce(qint64 value, qint64 size)
{
    if (value < 0)
        value += size;
    if (value >= size)
        value -= size;
    return value;
}

} // namespace

namespace SextantCoordinates {

QString XYtoLatLong(MapPoint p, FacetID facet)
{
    MapPoint centre = kMainCentre;
    if (feluccaOrTrammel(facet) && p.X >= 5120) {
        if (p.Y < 2304 || p.X > 6144)
            return QStringLiteral("Dungeon");
        centre = kLostLandsCentre;
    }
    // Whole numbers of minutes times tiles, exact in a double for any map point.
    double across = wrapped((double(p.X) - double(centre.X)) * kMinutesAround / kWidth);
    double down = wrapped((double(p.Y) - double(centre.Y)) * kMinutesAround / kHeight);
    QChar latitude = QLatin1Char('S');
    if (down < 0) {
        latitude = QLatin1Char('N');
        down = -down;
    }
    QChar longitude = QLatin1Char('E');
    if (across < 0) {
        longitude = QLatin1Char('W');
        across = -across;
    }
    return angleText(down) + latitude + QLatin1Char(' ') + angleText(across) + longitude;
}

MapPoint LatLongToXY(const QString& text, bool lostLands, FacetID shownFacet)
{
    const SextantPart latitude = readPart(field(text, QLatin1Char(' '), 0), QLatin1Char('N'));
    const SextantPart longitude = readPart(field(text, QLatin1Char(' '), 1), QLatin1Char('W'));
    const double across = longitude.flipped ? 360 - longitude.degrees : longitude.degrees;
    const double down = latitude.flipped ? 360 - latitude.degrees : latitude.degrees;
    const MapPoint centre = lostLands && feluccaOrTrammel(shownFacet) ? kLostLandsCentre : kMainCentre;
    const qint64 x = core::settings::TruncateToInteger(kWidth * across / 360 + double(centre.X));
    const qint64 y = core::settings::TruncateToInteger(kHeight * down / 360 + double(centre.Y));
    MapPoint result{wrappedOnce(x, qint64(kWidth)), wrappedOnce(y, qint64(kHeight))};
    if (lostLands)
        result.X += qint64(kWidth);
    return result;
}

} // namespace SextantCoordinates
