#pragma once

#include "mapview/MapLayer.h"

// Told of each layer the map canvas has drawn, in the order drawn: the program's observer does
// nothing; tests and benchmarks install their own (through platform::service) to see the
// order of the layers and what each one costs.
class MapLayerObserver {
public:
    virtual ~MapLayerObserver() = default;
    virtual void LayerPainted(MapLayer::Kind kind) = 0;
};
