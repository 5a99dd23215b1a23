#include "mapview/RouteLayer.h"

#include "mapview/DestinationRoute.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapScene.h"

#include <QPainter>
#include <QPolygon>

void RouteLayer::Paint(QPainter& g, const MapFrame& frame)
{
    const QList<QPoint>& route = frame.Route.Points();
    if (route.size() < 2 || !frame.Scene.Destination || frame.Route.RouteFacet() != frame.Facet
        || !frame.Options.mRouteEnabled)
        return;
    // Every point goes through the view, so the line follows the zoom, the scroll and the turn.
    QPolygon line;
    line.reserve(route.size());
    for (const QPoint& tile : route)
        line << frame.View.XYFromCoords(core::model::MapPoint{tile.x(), tile.y()});
    g.save();
    QPen pen(frame.Options.mRouteColor.toQColor());
    pen.setWidth(int(frame.Options.mRouteSize));
    g.setPen(pen);
    g.drawPolyline(line);
    g.restore();
}
