#pragma once

#include "core/model/MapPoint.h"

#include <QPoint>

#include <ostream>

namespace core::model {

/// Lets failed expectations on map points show the points.
inline void PrintTo(const MapPoint& p, std::ostream* out)
{
    *out << "map (" << p.X << ", " << p.Y << ')';
}

} // namespace core::model

/// Lets failed expectations on screen and picture points show the points.
inline void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << '(' << p.x() << ", " << p.y() << ')';
}
