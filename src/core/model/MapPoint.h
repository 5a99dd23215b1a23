#pragma once

#include <QtGlobal>

namespace core::model {

// A point in map coordinates: game tiles, equal to pixels of a facet's unrotated picture.
struct MapPoint {
    qint64 X = 0;
    qint64 Y = 0;

    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

} // namespace core::model
