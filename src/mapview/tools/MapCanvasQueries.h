#pragma once

#include "core/model/MapPoint.h"

#include <QString>
#include <QtGlobal>

class MapCanvas;

// What the controls ask of the map beyond its plain properties, in one place.
namespace MapCanvasQueries {

/// The sextant text of tile (x, y) on `facet`.
QString LatLong(const MapCanvas& map, qint64 x, qint64 y, qint64 facet);
/// The length in tiles of the route to the destination; 0 without a destination or an own
/// character.
qint64 RouteLength(const MapCanvas& map);
/// Adds a marker of the user's own named `name` with icon `icon` at map point `spot`.
void QuickAddMarker(MapCanvas& map, const QString& name, core::model::MapPoint spot, const QString& icon);

} // namespace MapCanvasQueries
