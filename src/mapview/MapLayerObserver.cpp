/*
 * Supplies the MapLayerObserver used by default, whose LayerPainted ignores what it is told.
 */
#include "mapview/MapLayerObserver.h"

#include "platform/Services.h"

#include <memory>

namespace {

class NoLayerObserver final : public MapLayerObserver {
public:
    void LayerPainted(MapLayer::Kind) override {}
};

} // namespace

template <>
std::unique_ptr<MapLayerObserver> platform::makeDefaultService<MapLayerObserver>()
{
    return std::make_unique<NoLayerObserver>();
}
