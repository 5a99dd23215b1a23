#pragma once

#include "mapview/MapDisplayOptions.h"
#include "mapview/MapLayer.h"

// The user's own character.
class OwnCharacterLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::OwnCharacter; }
    bool Shown(const MapFrame& frame) const override { return frame.Options.ShowPlayerMarker; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
