#pragma once

#include <QtGlobal>

class MapCanvas;

// What the controls ask of the map beyond its plain properties, in one place.
namespace MapCanvasQueries {

/// The length in tiles of the route to the destination; 0 without a destination or an own
/// character.
qint64 RouteLength(const MapCanvas& map);

} // namespace MapCanvasQueries
