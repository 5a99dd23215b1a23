#pragma once

#include "mapview/MapLayerObserver.h"
#include "platform/Services.h"

#include <QCoreApplication>

#include <functional>

// Hands each layer the map canvas draws to the test's call.
class FakeLayerObserver final : public MapLayerObserver {
public:
    explicit FakeLayerObserver(std::function<void(MapLayer::Kind)> seen) : mSeen(std::move(seen)) {}
    void LayerPainted(MapLayer::Kind kind) override { mSeen(kind); }

private:
    std::function<void(MapLayer::Kind)> mSeen;
};

/// How many pictures of the map (facet pictures drawn) `action` and the repaints it asked for
/// made; the repaints asked before it are delivered first.
inline int mapPaintsDuring(const std::function<void()>& action)
{
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    settle();
    int paints = 0;
    platform::ScopedService<MapLayerObserver, FakeLayerObserver> observer(
        [&](MapLayer::Kind kind) { paints += kind == MapLayer::Kind::FacetPicture; });
    action();
    settle();
    return paints;
}
