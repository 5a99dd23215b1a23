#pragma once

#include "mapview/MapLayer.h"

// The route to the destination, a line through its turning points in the route's colour and
// width; drawn while routes are on, a destination is set and the route is for the facet shown.
// The canvas decides before the picture whether a search is due (MapCanvas::UpdateRoute).
class RouteLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Route; }
    void Paint(QPainter& g, const MapFrame& frame) override;
};
