#pragma once

#include "mapview/MapLayer.h"
#include "mapview/MapScene.h"

// The red flash over the whole map and the caption naming the member in trouble.
class PanicLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Panic; }
    bool Shown(const MapFrame& frame) const override { return frame.Scene.panicPlayer != nullptr; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
