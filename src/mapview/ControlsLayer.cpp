#include "mapview/ControlsLayer.h"

#include "mapview/MapCanvas.h"
#include "mapview/MapRecords.h"
#include "mapview/tools/MapOverlayControls.h"

#include <algorithm>
#include <cmath>

std::optional<double> ControlsLayer::directionAngle(const MapFrame& frame) const
{
    if (!mMap.ShowCoords)
        return std::nullopt;
    const auto destination = MapRecords::markerPlace(mMap.Destination.get());
    const auto own = MapRecords::memberPlace(mMap.UserMember.get());
    if (!destination || !own || !MapCanvas::MarkerOnFacet(mMap.Destination.get(), own->Facet))
        return std::nullopt;
    double angle = std::atan2(double(destination->Position.y()) - own->Position.y(),
                              double(destination->Position.x()) - own->Position.x());
    if (frame.View.Rotated)
        angle += M_PI / 4;
    return angle;
}

void ControlsLayer::Paint(QPainter& g, const MapFrame& frame)
{
    MapOverlayControls& controls = mMap.Overlay_();
    controls.BeginFrame();
    controls.PrepareLayout(g);
    const int r = controls.CompassRadius();
    const int cx = frame.Width - 8 - r;
    controls.DrawCompass(g, cx, r + 8, r, frame.View.Rotated);
    if (const auto angle = directionAngle(frame)) {
        const int s = std::max(10, int(std::lround(r * 0.64)));
        controls.DrawDirection(g, cx, 2 * r + 14 + s, s, *angle);
    }
    controls.Paint(g);
}
