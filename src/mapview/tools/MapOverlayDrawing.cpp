// The drawing of the on-map controls: the composition of the controls (Paint) and the
// primitives it and the map use (pills, the coordinate stack, lead icons, compass, arrow).
// An opacity here is Qt's alpha (255 opaque); the colours' own transparency is turned into it
// where a colour meets the painter.

#include "mapview/tools/MapOverlayControls.h"

#include "core/model/MapMembers.h"
#include "gamefiles/modFacets.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapRecords.h"
#include "mapview/tools/MapCategoryFilter.h"
#include "mapview/tools/MapSearch.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

using core::settings::Colour;

namespace {

constexpr double kPi = 3.14159265358979;
const QColor kNorthRed(226, 75, 74);
const QColor kArrowBlue(133, 183, 235);
// A label ending in this character gets a drawn triangle in its place. It must stay a single
// character, because drawLabel cuts exactly one off the end.
const QString kCaret = QStringLiteral("\u25BE");

// The colour's own transparency is ignored and `opacity` alone decides. Values outside 0 to 255
// are clamped, as QColor accepts no others.
QColor withOpacity(Colour c, int opacity)
{
    return QColor(c.red(), c.green(), c.blue(), std::clamp(opacity, 0, 255));
}

int whole(double v)
{
    return int(std::lround(v));
}

// `arc` is the diameter of the corner curve, halved for Qt: 8 gives corners with a radius of 4.
void fillRounded(QPainter& g, QRectF r, double arc, const QColor& colour)
{
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawRoundedRect(r, arc / 2, arc / 2);
}

void fillPolygon(QPainter& g, std::initializer_list<QPointF> corners, const QColor& colour)
{
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawPolygon(QPolygonF(QList<QPointF>(corners)));
}

void line(QPainter& g, QPointF a, QPointF b, const QColor& colour, double width = 1)
{
    g.setPen(QPen(colour, width));
    g.drawLine(a, b);
}

double baseline(QPainter& g, int y, int h)
{
    // Centres the font's ascent in a row of height h and lifts the text by 2 pixels: y 8, h 24 and
    // ascent 14 give 8 + 19 - 2 = 25.
    return y + (g.fontMetrics().ascent() + h) * 0.5 - 2;
}

} // namespace

// The composition.

void MapOverlayControls::Paint(QPainter& g)
{
    // Cleared before the early return, so controls that are switched off leave no clickable
    // rectangles from the previous picture.
    mHit.clear();
    MapCanvas* map = Map();
    if (!ShowControls || !map)
        return;
    g.save();
    // The font has to be set before anything is measured, because the height and all the pill
    // widths come from g's font. The level it depends on is the one PrepareLayout chose.
    ApplyFont(g);
    const int h = ControlHeight(g);
    paintTopRow(g, *map, h);
    paintBottomRow(g, *map, h);
    g.restore();
}

void MapOverlayControls::paintTopRow(QPainter& g, MapCanvas& map, int h)
{
    // On the smaller levels the list still holds one empty text: the pill needs a segment for its
    // action, and the lead icon alone then shows what it is.
    const QStringList menu{mLevel == 0 ? QStringLiteral("Menu") : QString()};
    DrawPill(g, 8, 8, h, mShown, menu, {QStringLiteral("menu")}, Colour(), true, {}, QStringLiteral("menu"));

    const ClientSocket* socket = map.Scene().mySocket;
    // Green while connected, orange otherwise; a missing socket counts as not connected. The pill
    // below passes an empty kind, which makes DrawLead paint a plain disc in this colour.
    const Colour dot = socket && socket->IsConnected() ? Colour(25, 200, 100) : Colour(255, 100, 25);
    DrawPill(g, 8 + PillWidth(g, menu, true) + 6, 8, h, mShown, CharacterLabels(), {QStringLiteral("character")}, dot,
             true, {}, {});

    const auto own = MapRecords::placed(map.Scene().UserMember);
    // Needs a placed own position on another facet than the one shown. The pill sits at h + 14,
    // which is the top margin of 8, the first row and a gap of 6, and its fixed visibility of 1.0
    // keeps it out of the fade. On level 0 only "Go back" can be clicked, since the first segment
    // has no action; on the others the whole pill can.
    if (own && own->Facet != map.Facet()) {
        const QString ownFacet = modFacets::DisplayName(own->Facet);
        if (mLevel == 0)
            DrawPill(g, 8, h + 14, h, 1.0,
                     {QStringLiteral("Viewing ") + modFacets::DisplayName(map.Facet())
                          + QStringLiteral(" \u00B7 you're in ") + ownFacet,
                      QStringLiteral("Go back")},
                     {QString(), QStringLiteral("backfacet")}, Colour(), false, {}, {});
        else
            DrawPill(g, 8, h + 14, h, 1.0, {QStringLiteral("\u21A9 ") + ownFacet}, {QStringLiteral("backfacet")},
                     Colour(), false, {}, {});
    }

    // The right side is laid out from right to left, starting beside the compass: a width of 800
    // and a radius of 22 give 800 - 58 - 8 = 734, and each pill's width is then taken off.
    int rx = int(g.device()->width() - CompassSpace() - 8);
    const bool findLead = mLevel != 0;
    const QStringList find{findLead ? QString() : QStringLiteral("Find\u2026")};
    const int findWidth = PillWidth(g, find, findLead);
    rx -= findWidth;
    // With the box open the pill is not painted, but its rectangle is still recorded, because
    // OpenFind and Perform take the box's position from mHit.
    if (Search().IsOpen())
        mHit.insert(QStringLiteral("find"), QRect(rx, 8, findWidth, h)); // under the open box
    else
        DrawPill(g, rx, 8, h, mShown, find, {QStringLiteral("find")}, Colour(), findLead, {},
                 findLead ? QStringLiteral("search") : QString());

    // Level 2 leaves the filter pill out; with no rectangle for it, Perform ignores "filter"
    // there.
    if (mLevel <= 1) {
        const QStringList markers{mLevel == 0 ? QStringLiteral("Markers ") + kCaret : kCaret};
        rx -= 6 + PillWidth(g, markers, false);
        DrawPill(g, rx, 8, h, mShown, markers, {QStringLiteral("filter")}, Colour(), false,
                 Filter().IsOpen() ? QStringLiteral("filter") : QString(), {});
    }
}

void MapOverlayControls::paintBottomRow(QPainter& g, MapCanvas& map, int h)
{
    const int by = int(g.device()->height() - 8 - h);
    int bx = 8;
    int ry = by;
    if (map.Options().ShowCoords) {
        const QStringList labels = CoordinateLabels();
        // The stack grows upward so that its last row lies on the bottom row: with three labels, h
        // 24 and by 568 it starts at 520, and the route pill goes above it at 490. Without
        // coordinates the route pill takes the bottom row itself.
        const int top = by - h * int(labels.size() - 1);
        bx = 8 + DrawStack(g, 8, top, h, labels, QStringLiteral("copyyou"));
        ry = top - 6 - h;
    }
    if (map.Scene().Destination)
        DrawPill(g, 8, ry, h, 1.0, RouteLabels(), {QStringLiteral("routego"), QStringLiteral("cleardest")}, Colour(),
                 false, {}, {});

    const int rx0 = int(g.device()->width() - 8);
    const QStringList zoom = ZoomLabels();
    const int wz = PillWidth(g, zoom, false);
    const QStringList follow = FollowLabels();
    const int wf = PillWidth(g, follow, true);
    int rx = rx0;
    // The zoom pill is drawn only when it and the follow pill both fit beside the stack with gaps
    // of 6. With rx0 792, wz 120 and wf 100, the stack may reach to 560 at most; beyond that the
    // zoom pill is left out and its actions have no rectangles.
    if (bx + 6 <= rx0 - 6 - wz - wf) {
        // DrawPill pairs labels and actions by index, so the reset action may be listed only when
        // there is a middle label for it.
        const QStringList actions = zoom.size() == 3 ? QStringList{QStringLiteral("zoomout"), QStringLiteral("zoomreset"),
                                                                   QStringLiteral("zoomin")}
                                                     : QStringList{QStringLiteral("zoomout"), QStringLiteral("zoomin")};
        DrawPill(g, rx0 - wz, by, h, mShown, zoom, actions, Colour(), false, {}, {});
        rx = rx0 - wz - 6;
    }
    // Only matters when the zoom pill was left out: if the follow pill alone still runs into the
    // stack, it moves up one row. With the zoom pill drawn, the test above has already guaranteed
    // the room.
    const int followTop = rx - wf < bx + 6 ? by - 6 - h : by;
    DrawPill(g, rx - wf, followTop, h, mShown, follow, {QStringLiteral("center")}, Colour(), true,
             map.CenterOnPlayer() ? QStringLiteral("center") : QString(), QStringLiteral("target"));
}

// The primitives.

void MapOverlayControls::DrawPill(QPainter& g, int x, int y, int h, double f, const QStringList& labels,
                                  const QStringList& actions, Colour colour, bool lead, const QString& active,
                                  const QString& kind)
{
    // PillWidth has to equal the lead space plus the sum of the segment widths used below, or the
    // background would not match what is drawn on it.
    const int w = PillWidth(g, labels, lead);
    // Percent becomes alpha through 2.55, scaled by the fade: 75 percent gives 191 when fully
    // shown and 96 at half.
    fillRounded(g, QRectF(x, y, w, h), 8, withOpacity(BackColor, whole(f * double(Opacity) * 2.55)));
    // The same limit as in HitTest: below 0.3 the pill stops covering its area, so the map can use
    // the mouse there.
    if (f >= 0.3)
        mCovered << QRect(x, y, w, h);
    const int ls = LeadSize(h);
    int cx = lead ? x + 10 + ls : x;
    const int text = whole(f * 255);
    for (int i = 0; i < labels.size(); ++i) {
        const int sw = SegmentWidth(g, labels.at(i));
        const QString action = i < actions.size() ? actions.at(i).toLower() : QString();
        if (!action.isEmpty()) {
            // The first segment's rectangle starts at the pill's edge, so the lead icon is
            // clickable too: with x 8 and an icon of 12, cx is 30, and a segment of 50 gives a
            // rectangle 72 wide.
            const int sx = (i == 0 && lead) ? x : cx;
            mHit.insert(action, QRect(sx, y, cx - sx + sw, h));
            // Segments without an action never get here, so an empty mHover or `active` lights up
            // nothing. mHover comes from HitTest in lower case, like `action`.
            if (action == mHover || action.compare(active, Qt::CaseInsensitive) == 0)
                fillRounded(g, QRectF(sx + 2, y + 2, cx - sx + sw - 4, h - 4), 6, withOpacity(TextColor, whole(f * 50)));
        }
        if (i > 0)
            line(g, QPointF(cx, y + 6), QPointF(cx, y + h - 6), withOpacity(TextColor, whole(f * 90)));
        // DrawLead takes a transparency, the reverse of the alpha used for the text, hence 255 -
        // text.
        if (i == 0 && lead)
            DrawLead(g, x + 10, int(y + (h - ls) * 0.5), ls, h, colour, kind, 255 - text);
        drawLabel(g, labels.at(i), cx, y, h, text);
        cx += sw;
    }
}

void MapOverlayControls::drawLabel(QPainter& g, const QString& label, int cx, int y, int h, int opacity) const
{
    const QColor colour = withOpacity(TextColor, opacity);
    const double base = baseline(g, y, h);
    g.setPen(colour);
    if (!label.endsWith(kCaret)) {
        g.drawText(QPointF(cx + 10, base), label);
        return;
    }
    double tx = cx + 10;
    // Drops the caret and the space before it: "Markers ▾" leaves "Markers", while a caret alone
    // leaves nothing and the triangle starts at the label's left margin.
    const QString stem = label.chopped(1).trimmed();
    if (!stem.isEmpty()) {
        g.drawText(QPointF(tx, base), stem);
        tx = int(tx + std::ceil(QFontMetricsF(g.font()).horizontalAdvance(stem)) + 6);
    }
    const double c = CaretWidth(g);
    // Centres a triangle 0.6 times as high as it is wide, then lowers it by one pixel: a width of
    // 10 in a row of 24 puts it from y + 10 to y + 16.
    const double cy = y + (h - c * 0.6) * 0.5 + 1;
    fillPolygon(g, {QPointF(tx, cy), QPointF(tx + c, cy), QPointF(tx + c * 0.5, cy + c * 0.6)}, colour);
}

int MapOverlayControls::DrawStack(QPainter& g, int x, int y, int rowH, const QStringList& labels,
                                  const QString& action)
{
    const int ls = LeadSize(rowH);
    int width = 0;
    // Every row shares one background, so the widest label sets the width for all of them and for
    // the clickable first row.
    for (const QString& label : labels)
        width = std::max(width, PillWidth(g, {label}, true));
    const int height = int(labels.size()) * rowH;
    // Neither the background nor the covered area follows mShown: the panel keeps its full height
    // while the lower rows fade out on it.
    fillRounded(g, QRectF(x, y, width, height), 8, withOpacity(BackColor, whole(double(Opacity) * 2.55)));
    mCovered << QRect(x, y, width, height);
    for (int i = 0; i < labels.size(); ++i) {
        const int ry = y + i * rowH;
        if (i == 0 && !action.isEmpty()) {
            mHit.insert(action.toLower(), QRect(x, ry, width, rowH));
            if (action.compare(mHover, Qt::CaseInsensitive) == 0)
                fillRounded(g, QRectF(x + 2, ry + 2, width - 4, rowH - 4), 6, withOpacity(TextColor, 50));
        }
        // The first row, the own position, stays at full strength; the others take the fade, so at
        // mShown 0.5 their text has alpha 128.
        const double q = i == 0 ? 1.0 : mShown;
        if (i > 0)
            line(g, QPointF(x + 6, ry), QPointF(x + width - 6, ry), withOpacity(TextColor, whole(q * 90)));
        DrawLead(g, x + 10, int(ry + (rowH - ls) * 0.5), ls, rowH, Colour(),
                 i == 0 ? QStringLiteral("person") : QStringLiteral("pointer"), 255 - whole(q * 255));
        g.setPen(withOpacity(TextColor, whole(q * 255)));
        g.drawText(QPointF(x + 20 + ls, baseline(g, ry, rowH)), labels.at(i));
    }
    // The caller needs the width to know where the stack ends and what still fits beside it.
    return width;
}

void MapOverlayControls::DrawLead(QPainter& g, int x, int y, int size, int h, Colour colour, const QString& kind,
                                  int transparency) const
{
    const QColor ink = withOpacity(TextColor, 255 - transparency);
    // The pen grows with the control, 2 pixels at a height of 28, and never drops below 1.
    const int p = std::max(1, whole(h / 14.0));
    const double s = size;
    if (kind == QLatin1String("search")) {
        const int d = whole(s * 0.72);
        g.setPen(QPen(ink, p));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(x, y, d, d));
        // At 0.85 of the diameter along the diagonal the handle starts about on the ring's rim,
        // and it ends at the icon's corner: size 14 gives a ring of 10 and a handle from 8.5 to
        // 14.
        const double k = d * 0.85;
        g.drawLine(QPointF(x + k, y + k), QPointF(x + s, y + s));
    } else if (kind == QLatin1String("target")) {
        g.setPen(QPen(ink, p));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(x, y, s, s));
        const int e = std::max(2, whole(s / 3));
        g.setPen(Qt::NoPen);
        g.setBrush(ink);
        g.drawEllipse(QRectF(x + (s - e) * 0.5, y + (s - e) * 0.5, e, e));
    } else if (kind == QLatin1String("person")) {
        const int e = std::max(3, whole(s * 0.42));
        g.setPen(Qt::NoPen);
        g.setBrush(ink);
        g.drawEllipse(QRectF(x + (s - e) * 0.5, y, e, e));
        const int gap = std::max(1, whole(s / 12));
        const double t = y + e + gap;
        // The shoulders are the upper half of an ellipse 2b high, cut off at the icon's bottom
        // edge by the clip. For size 14 the head is 6, the gap 1 and b is 7. The clip is
        // intersected, so one already set on the painter still counts, and restore removes only
        // this one.
        const double b = y + s - t;
        g.save();
        g.setClipRect(QRectF(x, t, s, b), Qt::IntersectClip);
        g.drawEllipse(QRectF(x + s * 0.05, t, s * 0.9, 2 * b));
        g.restore();
    } else if (kind == QLatin1String("pointer")) {
        fillPolygon(g,
                    {QPointF(x + 0.15 * s, y), QPointF(x + 0.15 * s, y + 0.85 * s), QPointF(x + 0.38 * s, y + 0.64 * s),
                     QPointF(x + 0.55 * s, y + s), QPointF(x + 0.7 * s, y + 0.93 * s),
                     QPointF(x + 0.53 * s, y + 0.58 * s), QPointF(x + 0.85 * s, y + 0.58 * s)},
                    ink);
    } else if (kind == QLatin1String("menu")) {
        const int t = std::max(2, whole(h / 14.0));
        // Spreads three bars so that the last ends at the icon's bottom: size 14 and bars of 2
        // give gaps of 4, with bars at 0, 6 and 12.
        const int gap = whole((s - 3 * t) * 0.5);
        for (int i = 0; i < 3; ++i)
            fillRounded(g, QRectF(x, y + (t + gap) * i, s, t), t, ink);
    } else {
        // Any other kind, the empty one included, is a disc in `colour`; the named icons ignore
        // that colour and use TextColor.
        g.setPen(Qt::NoPen);
        g.setBrush(withOpacity(colour, 255 - transparency));
        g.drawEllipse(QRectF(x, y, s, s));
    }
}

void MapOverlayControls::drawDisc(QPainter& g, int x, int y, int r)
{
    // Changes hint, pen and brush without restoring them, so callers must save the painter first,
    // as both do. The alpha leaves out mShown, so the discs do not fade.
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(withOpacity(BackColor, whole(double(Opacity) * 2.55)));
    g.drawEllipse(QRectF(x - r, y - r, 2 * r, 2 * r));
    mCovered << QRect(x - r, y - r, 2 * r, 2 * r);
}

void MapOverlayControls::DrawCompass(QPainter& g, int x, int y, int r, bool rotated)
{
    g.save();
    drawDisc(g, x, y, r);
    // A turned map puts north 45 degrees clockwise, at the upper right. Screen y grows downward,
    // so the direction of north is (sin a0, -cos a0).
    const double a0 = rotated ? kPi / 4 : 0;
    const double sa = std::sin(a0), ca = std::cos(a0);
    const double n = r * 0.42, w = r * 0.13;
    // Both halves of the needle share these two points, set square to its axis on either side of
    // the centre; for r 22 each half is 9.24 long and the base 5.72 wide.
    const QPointF side1(x + ca * w, y + sa * w), side2(x - ca * w, y - sa * w);
    fillPolygon(g, {QPointF(x + sa * n, y - ca * n), side1, side2}, kNorthRed);
    fillPolygon(g, {QPointF(x - sa * n, y + ca * n), side1, side2}, withOpacity(TextColor, 115));

    // Starts from the application's font rather than g's, so the letters do not depend on the
    // layout level: 3 points below FontSize but at least 8, so 12 gives 9 and 8 stays 8.
    QFont font = QGuiApplication::font();
    font.setPointSize(int(std::max<qint64>(8, FontSize - 3)));
    font.setBold(true);
    g.setFont(font);
    const QFontMetricsF metrics(font);
    static const QString letters[] = {QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"),
                                      QStringLiteral("W")};
    // Radii of 22 and 18 have room for four letters; at 14 only the N is drawn.
    const int count = r > 17 ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        // Steps clockwise by 90 degrees in the order of `letters`: unrotated, i = 1 puts E
        // straight to the right at 0.74 of the radius.
        const double ai = i * kPi / 2 + a0;
        const double px = x + std::sin(ai) * r * 0.74, py = y - std::cos(ai) * r * 0.74;
        g.setPen(i == 0 ? kNorthRed : withOpacity(TextColor, 195));
        g.drawText(QPointF(px - metrics.horizontalAdvance(letters[i]) / 2, py + metrics.ascent() / 2 - 1), letters[i]);
    }
    g.restore();
}

void MapOverlayControls::DrawDirection(QPainter& g, int x, int y, int r, double angle)
{
    g.save();
    drawDisc(g, x, y, r);
    const double c = std::cos(angle), s = std::sin(angle);
    // The tip lies l ahead of the centre, the two tails w back and w to each side, and the notch
    // 0.35 w back. At angle 0 and r 20 that is a tip at x + 12.4, tails at x - 8.4 and y ± 8.4,
    // and a notch at x - 2.94.
    const double l = r * 0.62, w = r * 0.42;
    fillPolygon(g,
                {QPointF(x + c * l, y + s * l), QPointF(x - c * w - s * w, y - s * w + c * w),
                 QPointF(x - 0.35 * c * w, y - 0.35 * s * w), QPointF(x - c * w + s * w, y - s * w - c * w)},
                kArrowBlue);
    g.restore();
}
