/*
 * Builds the layers of the map picture in drawing order: a layer pushed later is painted over
 * those before it, so moving a line here changes what covers what.
 */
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

std::vector<std::unique_ptr<MapLayer>> MapLayer::Stack()
{
    std::vector<std::unique_ptr<MapLayer>> layers;
    layers.push_back(std::make_unique<FacetPictureLayer>());
    layers.push_back(std::make_unique<OverlayLayer>());
    layers.push_back(std::make_unique<HousingLayer>());
    layers.push_back(std::make_unique<TrailLayer>());
    layers.push_back(std::make_unique<RouteLayer>());
    layers.push_back(std::make_unique<MarkerLayer>());
    layers.push_back(std::make_unique<PanicLayer>());
    // The pictures are fetched while members still points at the layer, as the move below leaves
    // it null. The own character's layer then works with the very MemberPictures that the member
    // layer handed out.
    auto members = std::make_unique<MemberLayer>();
    MemberPictures& memberPictures = members->Pictures();
    layers.push_back(std::move(members));
    layers.push_back(std::make_unique<OwnCharacterLayer>(memberPictures));
    layers.push_back(std::make_unique<ControlsLayer>());
    return layers;
}
