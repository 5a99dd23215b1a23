#pragma once

#include "core/model/MapPoint.h"
#include "core/model/OverlayPart.h"

namespace core::model {

// A line of an overlay; the only kind drawn repeatedly along RepeatAxis.
class OverlayLine final : public OverlayPart {
public:
    OverlayLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2) : p1{x1, y1}, p2{x2, y2} {}

    MapPoint p1;
    MapPoint p2;
    qint64 RepeatMax = -1; // where the copies stop along the axis; negative: the whole picture
};

} // namespace core::model
