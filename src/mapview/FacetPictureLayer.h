#pragma once

#include "mapview/MapLayer.h"

// The bottom layer: the part of the facet picture that can be seen, on black.
class FacetPictureLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::FacetPicture; }
    void Paint(QPainter& g, const MapFrame& frame) override;
};
