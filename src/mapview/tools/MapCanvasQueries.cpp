/*
 * Measures the way from the own character to the destination as the larger of the X and Y
 * distances: 30 tiles across and 12 down count as 30.
 */
#include "mapview/tools/MapCanvasQueries.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "mapview/MapCanvas.h"

#include <algorithm>
#include <cstdlib>

namespace MapCanvasQueries {

qint64 RouteLength(const MapCanvas& map)
{
    const auto& destination = map.Scene().Destination;
    const auto& own = map.Scene().UserMember;
    if (!destination || !own)
        return 0;
    return std::max(std::llabs(destination->X - own->X), std::llabs(destination->Y - own->Y));
}

} // namespace MapCanvasQueries
