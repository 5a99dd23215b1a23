#pragma once

#include "mapview/MapLayerObserver.h"

#include <functional>

// Hands each layer the map canvas draws to the test's call.
class FakeLayerObserver final : public MapLayerObserver {
public:
    explicit FakeLayerObserver(std::function<void(MapLayer::Kind)> seen) : mSeen(std::move(seen)) {}
    void LayerPainted(MapLayer::Kind kind) override { mSeen(kind); }

private:
    std::function<void(MapLayer::Kind)> mSeen;
};
