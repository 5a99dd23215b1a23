#pragma once

#include "core/model/MapPoint.h"
#include "core/model/MapRect.h"
#include "core/model/MarkerFacet.h"
#include "core/settings/Colour.h"
#include "mapview/MapLayer.h"

#include <QList>
#include <QtGlobal>

namespace core::model {
class Overlay;
class OverlayLine;
class OverlayOval;
class OverlayPart;
}

// The shapes of the enabled overlays (App::AllOverlays) that lie on the facet shown, in
// ascending Order, under every other map content. Every vertex is taken to the screen on its
// own, so on the rotated map a rectangle becomes a diamond; a circle is placed by its centre.
// Rectangles and lines draw their colour's alpha as transparency, circles as opacity.
class OverlayLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Overlays; }
    void Paint(QPainter& g, const MapFrame& frame) override;

    /// True when `part` belongs on facet `facet`: every facet for OverlayFacet::AllFacets,
    /// Felucca and Trammel for OverlayFacet::FeluccaTrammel, else that facet only.
    static bool PartOnFacet(const core::model::OverlayPart* part, core::model::FacetID facet);

    /// The positions along the repeat axis of a line repeated from `start` every `interval`
    /// tiles up to `limit` (down to it for a negative interval), as far as they fall inside
    /// `lo` to `hi`. An interval of 0 gives the first position only. The walk never leaves the
    /// visible range, whatever the file's numbers.
    static QList<qint64> RepeatPositions(qint64 start, qint64 limit, qint64 interval, qint64 lo, qint64 hi);

    /// The overlays as the layer draws them: in ascending Order, those of one Order in list
    /// order.
    static QList<std::shared_ptr<core::model::Overlay>> InDrawingOrder(
        const QList<std::shared_ptr<core::model::Overlay>>& overlays);

    /// A straight line between the screen points of `p1` and `p2`, with g's pen.
    static void DrawRotatedLine(QPainter& g, const ViewGeometry& view, core::model::MapPoint p1,
                                core::model::MapPoint p2);
    /// The outline of `r` as four lines, each end taken to the screen on its own; never filled.
    static void DrawRotatedRegion(QPainter& g, const ViewGeometry& view, const core::model::MapRect& r);

private:
    static void drawLine(QPainter& g, const MapFrame& frame, const core::model::OverlayLine& line);
    static void drawRepeatedLine(QPainter& g, const MapFrame& frame, const core::model::OverlayLine& line);
    static void drawOval(QPainter& g, const MapFrame& frame, const core::model::OverlayOval& oval, bool override,
                         core::settings::Colour colour);
};
