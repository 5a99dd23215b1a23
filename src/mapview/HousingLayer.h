#pragma once

#include "mapview/HousePictures.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapLayer.h"

// The houses, boats and house pieces reported on the facet shown: first the pieces' footprints
// (a dark tint with a gold outline) and house symbols, then each building's picture, scaled
// with the zoom and centred on the tile below and right of its position.
class HousingLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Housing; }
    bool Shown(const MapFrame& frame) const override { return frame.Options.ShowHousing; }
    void Paint(QPainter& g, const MapFrame& frame) override;

    HousePictures& Pictures() { return mPictures; }

private:
    void DrawHousePieces(QPainter& g, const MapFrame& frame);
    void DrawBuildings(QPainter& g, const MapFrame& frame);

    HousePictures mPictures;
};
