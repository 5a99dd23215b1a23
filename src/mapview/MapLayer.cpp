#include "mapview/MapLayer.h"

#include "mapview/ControlsLayer.h"
#include "mapview/FacetPictureLayer.h"
#include "mapview/HousingLayer.h"
#include "mapview/MarkerLayer.h"
#include "mapview/MemberLayer.h"
#include "mapview/OverlayLayer.h"
#include "mapview/OwnCharacterLayer.h"
#include "mapview/PanicLayer.h"
#include "mapview/RouteLayer.h"
#include "mapview/TrailLayer.h"

std::vector<std::unique_ptr<MapLayer>> MapLayer::Stack(MapCanvas& map)
{
    std::vector<std::unique_ptr<MapLayer>> layers;
    layers.push_back(std::make_unique<FacetPictureLayer>(map));
    layers.push_back(std::make_unique<OverlayLayer>(map));
    layers.push_back(std::make_unique<HousingLayer>(map));
    layers.push_back(std::make_unique<TrailLayer>(map));
    layers.push_back(std::make_unique<RouteLayer>(map));
    layers.push_back(std::make_unique<MarkerLayer>(map));
    layers.push_back(std::make_unique<PanicLayer>(map));
    layers.push_back(std::make_unique<MemberLayer>(map));
    layers.push_back(std::make_unique<OwnCharacterLayer>(map));
    layers.push_back(std::make_unique<ControlsLayer>(map));
    return layers;
}
