#pragma once

#include "core/model/TrailPosition.h"
#include "core/settings/Colour.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapLayer.h"

#include <QList>

#include <memory>

// The own character's movement trail, newest point first: one square per point on the facet
// shown except the newest, blended from the trail colour at the newest end to the end colour
// at the oldest. The trail is cut to its length when the layer is drawn.
class TrailLayer final : public MapLayer {
public:
    using Trail = QList<std::shared_ptr<core::model::TrailPosition>>;

    Kind kind() const override { return Kind::Trail; }
    bool Shown(const MapFrame& frame) const override { return frame.Options.TrailEnabled; }
    void Paint(QPainter& g, const MapFrame& frame) override;

    /// Removes every point beyond index `maxDistance`, so at most maxDistance + 1 remain.
    /// The canvas calls it before each picture that shows the trail.
    static void Trim(Trail& trail, qint64 maxDistance);
    /// The colour of the point at `index` (1 to maxDistance) of a trail of `maxDistance`.
    static core::settings::Colour PointColour(qint64 index, qint64 maxDistance, core::settings::Colour start,
                                              core::settings::Colour end);
    /// The side of a trail square in screen pixels.
    static double SquareSide(double scaleFactor, double zoom, qint64 trailSize);
};
