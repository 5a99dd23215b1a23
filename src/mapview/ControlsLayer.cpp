/*
 * Paints the compass near the top right corner, the arrow below it when directionAngle yields an
 * angle, and the controls last, over both. The controls' frame is begun and their layout prepared
 * before the compass radius is asked for, and the other positions follow from that radius.
 */
#include "mapview/ControlsLayer.h"

#include "mapview/MapControlLayer.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapRecords.h"
#include "mapview/MapScene.h"

#include <algorithm>
#include <cmath>

std::optional<double> ControlsLayer::directionAngle(const MapFrame& frame)
{
    if (!frame.Options.ShowCoords)
        return std::nullopt;
    const auto destination = MapRecords::markerPlace(frame.Scene.Destination.get());
    const auto own = MapRecords::memberPlace(frame.Scene.UserMember.get());
    // The destination is tested against the member's own facet, not the one shown.
    if (!destination || !own || !MapRecords::markerOnFacet(frame.Scene.Destination.get(), own->Facet))
        return std::nullopt;
    double angle = std::atan2(double(destination->Position.Y) - own->Position.Y,
                              double(destination->Position.X) - own->Position.X);
    // The rotated view turns the map by 45 degrees: an offset of (0, 10) gives pi/2 flat and 3pi/4
    // rotated.
    if (frame.View.Rotated)
        angle += M_PI / 4;
    return angle;
}

void ControlsLayer::Paint(QPainter& g, const MapFrame& frame)
{
    MapControlLayer& controls = frame.Controls;
    controls.BeginFrame();
    controls.PrepareLayout(g);
    const int r = controls.CompassRadius();
    const int cx = frame.Width - 8 - r;
    controls.DrawCompass(g, cx, r + 8, r, frame.View.Rotated);
    if (const auto angle = directionAngle(frame)) {
        // A radius of 50 gives s = 32 and a y of 146; the minimum of 10 takes over below a radius
        // of 15.
        const int s = std::max(10, int(std::lround(r * 0.64)));
        controls.DrawDirection(g, cx, 2 * r + 14 + s, s, *angle);
    }
    controls.Paint(g);
}
