#pragma once

#include "core/model/MapPoint.h"

#include <QtGlobal>

namespace core::model {

// One point of the trail drawn behind the user's character; the map keeps them newest first.
class TrailPosition {
public:
    TrailPosition(qint64 x, qint64 y, qint64 facet) : Facet(facet), Point{x, y} {}

    qint64 Facet = 0;   // a FacetID
    qint64 Opacity = 0; // the map fades each point by its place in the trail instead
    MapPoint Point;
};

} // namespace core::model
