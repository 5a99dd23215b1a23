#pragma once

#include "core/model/MapRect.h"
#include "core/model/OverlayPart.h"

namespace core::model {

// A rectangle of an overlay, drawn with a square pen as large as the larger pen size.
class OverlayRect final : public OverlayPart {
public:
    OverlayRect(qint64 x, qint64 y, qint64 w, qint64 h) : Bounds{x, y, w, h} {}

    MapRect Bounds;
};

} // namespace core::model
