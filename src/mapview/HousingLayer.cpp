#include "mapview/HousingLayer.h"

#include "core/settings/Colour.h"
#include "mapview/HouseFootprints.h"
#include "mapview/MapScene.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

using core::model::MapPoint;
using core::settings::Colour;

namespace {

// Alpha is transparency here, as everywhere in the map's colours.
constexpr Colour kFootprintTint(30, 30, 30, 0x50);
constexpr Colour kOutline(242, 193, 78, 0);
constexpr Colour kSymbolFill(30, 30, 30, 0x10);
constexpr double kThickOutlineZoom = 4.0;

QPointF screen(const MapFrame& frame, MapPoint map)
{
    return QPointF(frame.View.XYFromCoords(map));
}

// A house outline 12 px wide with its ridge 13.2 px above its base, the same at every zoom.
QPolygonF houseSymbol(QPointF s)
{
    return QPolygonF({s + QPointF(-6, 6), s + QPointF(6, 6), s + QPointF(6, -1.2), s + QPointF(0, -7.2),
                      s + QPointF(-6, -1.2), s + QPointF(-6, 6)});
}

// The footprints on the rotated map, drawn whole in map coordinates through the view's
// turn: joined tiles and edges then meet exactly, where corners made whole one by one would
// leave slivers between the figures or a jagged border.
void drawTurned(QPainter& g, const MapFrame& frame, const HouseFootprints& shapes, int outlineWidth)
{
    g.save();
    g.setTransform(frame.View.MapToScreen(), true);
    QPainterPath tint;
    for (const HouseFootprints::Block& b : shapes.TintBlocks())
        tint.addRect(QRectF(b.TopLeft.X, b.TopLeft.Y, b.Width, b.Height));
    g.fillPath(tint, kFootprintTint.toQColor());
    QList<QLineF> lines;
    for (const HouseFootprints::Edge& e : shapes.JoinedEdges())
        lines << QLineF(e.A.X, e.A.Y, e.B.X, e.B.Y);
    QPen pen(kOutline.toQColor(), outlineWidth);
    pen.setCosmetic(true); // as wide on the screen at every zoom
    g.setPen(pen);
    g.drawLines(lines);
    g.restore();
}

QList<QLineF> outline(const MapFrame& frame, const QList<HouseFootprints::Edge>& edges)
{
    QList<QLineF> lines;
    lines.reserve(edges.size());
    for (const HouseFootprints::Edge& edge : edges)
        lines << QLineF(screen(frame, edge.A), screen(frame, edge.B));
    return lines;
}

// Where the symbol's screen point lies in its picture.
const QPoint kSymbolOrigin(8, 9);

const QImage& symbolPicture()
{
    static const QImage picture = [] {
        QImage drawn(17, 17, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter g(&drawn);
        g.setPen(QPen(kOutline.toQColor(), 1));
        g.setBrush(kSymbolFill.toQColor());
        g.drawPolygon(houseSymbol(QPointF(kSymbolOrigin)));
        return drawn;
    }();
    return picture;
}

} // namespace

void HousingLayer::Paint(QPainter& g, const MapFrame& frame)
{
    DrawHousePieces(g, frame);
    DrawBuildings(g, frame);
}

void HousingLayer::DrawHousePieces(QPainter& g, const MapFrame& frame)
{
    const HouseStore::Tiles* pieces = frame.Scene.Houses.PiecesOn(frame.Facet);
    if (!pieces || pieces->isEmpty())
        return;
    const HouseFootprints shapes = HouseFootprints::Of(*pieces, frame.Visible);
    g.save();
    const int outlineWidth = frame.View.ZoomLevel >= kThickOutlineZoom ? 2 : 1;
    if (frame.View.Rotated) {
        drawTurned(g, frame, shapes, outlineWidth);
    } else {
        // On the flat map joined tiles are rectangles on the screen too, and joined edges the
        // same lines: the same pixels as tile by tile, in far fewer figures.
        for (const HouseFootprints::Block& b : shapes.TintBlocks())
            g.fillRect(QRect(frame.View.XYFromCoords(b.TopLeft),
                             frame.View.XYFromCoords({b.TopLeft.X + b.Width, b.TopLeft.Y + b.Height}) - QPoint(1, 1)),
                       kFootprintTint.toQColor());
        g.setPen(QPen(kOutline.toQColor(), outlineWidth));
        g.drawLines(outline(frame, shapes.JoinedEdges()));
    }
    // The symbol is the same at every zoom and never turned, and it stands on whole screen
    // points: one picture of it serves every symbol.
    const QImage& symbol = symbolPicture();
    for (const MapPoint& place : shapes.Symbols)
        g.drawImage(frame.View.XYFromCoords(place) - kSymbolOrigin, symbol);
    g.restore();
}

void HousingLayer::DrawBuildings(QPainter& g, const MapFrame& frame)
{
    for (const UOBuilding& building : frame.Scene.Houses.Buildings) {
        if (building.Facet != frame.Facet)
            continue;
        const QImage picture = mPictures.House_GetImage_Specific(qint16(building.Type), frame.View.Rotated);
        if (picture.isNull())
            continue;
        const QPointF s = screen(frame, {building.X + 1, building.Y + 1});
        const qreal w = qint64(picture.width() * frame.View.ZoomLevel);
        const qreal h = qint64(picture.height() * frame.View.ZoomLevel);
        g.drawImage(QRectF(s.x() - w / 2, s.y() - h / 2, w, h), picture);
    }
}
