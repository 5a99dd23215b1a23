#pragma once

#include "mapview/MapDisplayOptions.h"
#include "mapview/MapLayer.h"

class MemberPictures;

// The user's own character, on top of every other member; drawn only while the map holds the
// group socket.
class OwnCharacterLayer final : public MapLayer {
public:
    /// A layer drawing with the pictures of the members' layer.
    explicit OwnCharacterLayer(MemberPictures& pictures) : mPictures(pictures) {}

    Kind kind() const override { return Kind::OwnCharacter; }
    bool Shown(const MapFrame& frame) const override { return frame.Options.ShowPlayerMarker; }
    void Paint(QPainter& g, const MapFrame& frame) override;

private:
    MemberPictures& mPictures;
};
