// The layout levels, the sizes that follow from them and the texts of the on-map controls.

#include "mapview/tools/MapOverlayControls.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "gamefiles/modFacets.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapRecords.h"
#include "mapview/MapHost.h"
#include "mapview/tools/MapSearch.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "tracking/ClientSelect.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

const QString kMiddleDot = QStringLiteral(" \u00B7 ");
const QString kCaret = QStringLiteral("\u25BE");

QString number(qint64 n)
{
    return QString::number(n);
}

} // namespace

// Sizes.

void MapOverlayControls::ApplyFont(QPainter& g) const
{
    QFont font = QGuiApplication::font(); // "System": the platform's interface font
    // Level 2 takes two points off the font but stops at 8: a FontSize of 12 gives 10, and 9 gives
    // 8 rather than 7.
    font.setPointSize(int(mLevel == 2 ? std::max<qint64>(8, FontSize - 2) : FontSize));
    font.setBold(false);
    font.setItalic(false);
    g.setFont(font);
}

// Measures the font currently set on the painter, so ApplyFont has to run first. A 16 pixel line
// gives 26 at levels 0 and 1, and 22 at level 2.
int MapOverlayControls::ControlHeight(QPainter& g) const
{
    return int(std::ceil(g.fontMetrics().height())) + (mLevel == 2 ? 6 : 10);
}

// Follows the painter's point size with a floor of 7: at 12 points 8.4 rounds to 8, and at 8
// points 5.6 rounds to 6 and is raised to 7.
int MapOverlayControls::CaretWidth(QPainter& g)
{
    return int(std::max(7.0, double(std::lround(g.font().pointSizeF() * 0.7))));
}

int MapOverlayControls::LeadSize(int controlHeight)
{
    return int(std::max(8.0, double(std::lround(controlHeight * 0.5))));
}

// Width of one segment including 20 pixels of padding; an empty label takes just 10. A caret at
// the end is not measured as text but counted as CaretWidth plus a gap of 6. At 12 points, a base
// text 40.2 wide followed by the caret gives 41 + 6 + 8 + 20 = 75, and a caret alone gives 28.
int MapOverlayControls::SegmentWidth(QPainter& g, const QString& label)
{
    if (label.isEmpty())
        return 10;
    const QFontMetricsF metrics(g.font());
    if (label.endsWith(kCaret)) {
        const QString base = label.chopped(1).trimmed();
        if (base.isEmpty())
            return CaretWidth(g) + 20;
        return int(std::ceil(metrics.horizontalAdvance(base))) + 6 + CaretWidth(g) + 20;
    }
    return int(std::ceil(metrics.horizontalAdvance(label))) + 20;
}

// Adds up the segments, plus room for the lead if there is one. At a control height of 26, a
// single empty label with a lead takes 10 + 13 + 10 = 33.
int MapOverlayControls::PillWidth(QPainter& g, const QStringList& labels, bool lead) const
{
    int width = 0;
    for (const QString& label : labels)
        width += SegmentWidth(g, label);
    if (lead)
        width += LeadSize(ControlHeight(g)) + 10;
    return width;
}

int MapOverlayControls::CompassRadius() const
{
    switch (mLevel) {
    case 0: return 22;
    case 1: return 18;
    default: return 14;
    }
}

// The level: the fullest whose top and bottom rows fit the width, and the canvas is high
// enough for it.

bool MapOverlayControls::levelFits(QPainter& g, int width, int height) const
{
    // One empty label stands for a pill that shows its lead and no text.
    const QStringList none{QString()};
    // CharacterLabels, like the other label methods used here, depends on mLevel, and the widths
    // depend on the painter's font. Both must already be set for the level being tested.
    int top = CompassSpace() + PillWidth(g, CharacterLabels(), true) + 28;
    switch (mLevel) {
    case 0:
        top += PillWidth(g, {QStringLiteral("Find\u2026")}, false) + PillWidth(g, {QStringLiteral("Menu")}, true)
               + PillWidth(g, {QStringLiteral("Markers ") + kCaret}, false) + 12;
        break;
    case 1: top += 2 * PillWidth(g, none, true) + 6 + PillWidth(g, {kCaret}, false) + 6; break;
    default: top += 2 * PillWidth(g, none, true) + 6; break;
    }
    int bottom = PillWidth(g, ZoomLabels(), false) + PillWidth(g, FollowLabels(), true) + 28;
    // Each coordinate label is measured as a pill of its own, and the widest one counts, not their
    // sum.
    if (Map()->Options().ShowCoords) {
        int widest = 0;
        for (const QString& label : CoordinateLabels())
            widest = std::max(widest, PillWidth(g, {label}, true));
        bottom += widest;
    }
    // The height needed drops by 60 per level: 260, 200, then 140.
    return top <= width && bottom <= width && height >= 260 - 60 * mLevel;
}

// Chooses mLevel and leaves the matching font on the painter, so measuring and drawing with the
// same painter afterwards agree with the choice. Without a map, both stay as they were.
void MapOverlayControls::PrepareLayout(QPainter& g)
{
    MapCanvas* map = Map();
    if (!map)
        return;
    // The device being painted on decides the size, which need not be the map widget; the map's
    // own size is used when the painter has no device.
    const QSize size = g.device() ? QSize(g.device()->width(), g.device()->height()) : map->size();
    // Goes from the fullest level to the sparsest and stops at the first that fits. If none fits,
    // the loop ends with level 2 and its font in place, so there is always a usable level.
    for (int level = 0; level <= 2; ++level) {
        mLevel = level;
        ApplyFont(g);
        if (levelFits(g, size.width(), size.height()))
            return;
    }
}

// The texts.

QString MapOverlayControls::TravelTime(qint64 tiles)
{
    const qint64 s = (tiles + 4) / 5; // at 5 tiles a second, rounded up
    // 296 to 300 tiles make 60 seconds and read "1m"; 301 make 61 and read "1m 1s". Zero tiles
    // read "0s".
    if (s <= 59)
        return number(s) + QLatin1Char('s');
    // Tested before the whole-minute case, because 3600 is also a multiple of 60 and would
    // otherwise read "60m". Seconds are dropped from here on: 3661 reads "1h 1m".
    if (s >= 3600)
        return number(s / 3600) + QStringLiteral("h ") + number((s / 60) % 60) + QLatin1Char('m');
    if (s % 60 == 0)
        return number(s / 60) + QLatin1Char('m');
    return number(s / 60) + QStringLiteral("m ") + number(s % 60) + QLatin1Char('s');
}

// A format other than WorldOnly and XYOnly shows both, with x and y in brackets after the other
// text.
QString MapOverlayControls::FormatCoordinates(qint64 format, const QString& latLong, qint64 x, qint64 y)
{
    const QString xy = number(x) + QStringLiteral(", ") + number(y);
    switch (format) {
    case WorldOnly: return latLong;
    case XYOnly: return xy;
    default: return latLong + QStringLiteral(" (") + xy + QLatin1Char(')');
    }
}

QString MapOverlayControls::FormatCoordinates(qint64 x, qint64 y, qint64 facet) const
{
    const MapCanvas* map = Map();
    // The conversion is skipped for XYOnly, which would not show its result.
    const QString latLong =
        CoordinateFormat == XYOnly || !map ? QString() : map->XYtoLatLong(core::model::MapPoint{x, y}, facet);
    return FormatCoordinates(CoordinateFormat, latLong, x, y);
}

// The name stays "No character" unless the map, its host, the selector and a followed client are
// all there. Each level's label ends in the caret, which SegmentWidth relies on to reserve the
// caret's width separately.
QStringList MapOverlayControls::CharacterLabels() const
{
    QString name = QStringLiteral("No character");
    const MapCanvas* map = Map();
    if (const MapHost* host = map ? map->Host() : nullptr) {
        const ClientSelect* selector = host->ClientSelector();
        if (selector && selector->Followed())
            name = selector->ClientName(selector->Followed());
    }
    switch (mLevel) {
    case 0: return {name + kMiddleDot + modFacets::DisplayName(map ? map->Facet() : 0) + QLatin1Char(' ') + kCaret};
    case 1: return {name + QLatin1Char(' ') + kCaret};
    default: return {kCaret};
    }
}

QStringList MapOverlayControls::CoordinateLabels() const
{
    // While mCopiedUntil, in the clock's microseconds, lies ahead, this one word replaces all the
    // coordinates. levelFits calls this method too, so the width it measures is that of the word.
    if (double(platform::service<platform::Clock>().microseconds()) < mCopiedUntil)
        return {QStringLiteral("Copied")};
    const MapCanvas* map = Map();
    if (!map)
        return {QStringLiteral("\u2014")};
    QStringList labels;
    const auto own = MapRecords::placed(map->Scene().UserMember);
    labels << (own ? FormatCoordinates(own->X, own->Y, own->Facet) : QStringLiteral("\u2014"));
    const MapInteraction& hands = map->Interaction();
    // The pointer's position is a second label at level 0 alone, so the other levels have one
    // label at most. It is converted with the map's facet, while the user's own position uses the
    // facet stored with it.
    if (mLevel == 0 && hands.MousePositionKnown && mShown > 0)
        labels << FormatCoordinates(hands.MousePosition.X, hands.MousePosition.Y, map->Facet());
    return labels;
}

QStringList MapOverlayControls::FollowLabels() const
{
    // The empty label leaves a pill with just its lead, 10 pixels plus the lead's room wide.
    if (mLevel != 0)
        return {QString()};
    const MapCanvas* map = Map();
    return {map && map->CenterOnPlayer() ? QStringLiteral("Following") : QStringLiteral("Follow me")};
}

// Returns two segments at each level, the route text and a cross. For 301 tiles to 1420, 1690 the
// text is "Route to 1420, 1690 · 301 tiles · ~1m 1s" at level 0, "1420, 1690 · ~1m 1s" at level 1
// and "~1m 1s" at level 2. A length of 0 leaves out the distance and time, and level 2 then shows
// "Route".
QStringList MapOverlayControls::RouteLabels() const
{
    const MapCanvas* map = Map();
    const auto destination = map ? map->Scene().Destination : nullptr;
    const qint64 tiles = map ? map->RouteLength() : 0;
    const QString at = destination ? number(destination->X) + QStringLiteral(", ") + number(destination->Y) : QString();
    QString route;
    switch (mLevel) {
    case 0:
        route = QStringLiteral("Route to ") + at;
        if (tiles > 0)
            route += kMiddleDot + number(tiles) + QStringLiteral(" tiles") + kMiddleDot + QLatin1Char('~')
                     + TravelTime(tiles);
        break;
    case 1:
        route = at;
        if (tiles > 0)
            route += kMiddleDot + QLatin1Char('~') + TravelTime(tiles);
        break;
    default: route = tiles > 0 ? QLatin1Char('~') + TravelTime(tiles) : QStringLiteral("Route"); break;
    }
    return {route, QStringLiteral("\u2715")};
}

QStringList MapOverlayControls::ZoomLabels() const
{
    const MapCanvas* map = Map();
    // A zoom of 1.5 reads "150%", and a missing map counts as 100%. Level 2 leaves the percentage
    // out, so the number of segments differs between levels.
    const QString percent = number(std::lround((map ? map->ZoomLevel() : 1.0) * 100)) + QLatin1Char('%');
    if (mLevel == 2)
        return {QStringLiteral("\u2212"), QStringLiteral("+")};
    return {QStringLiteral("\u2212"), percent, QStringLiteral("+")};
}
