#pragma once

#include "mapview/MapCanvas.h"
#include "mapview/MapLayer.h"

// The user's own character.
class OwnCharacterLayer final : public MapLayer {
public:
    using MapLayer::MapLayer;
    Kind kind() const override { return Kind::OwnCharacter; }
    bool Shown() const override { return mMap.ShowPlayerMarker; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
