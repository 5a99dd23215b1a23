#include "mapview/tools/MapPopup.h"

#include "mapview/MapCanvas.h"

MapPopup::MapPopup(MapCanvas* map) : mMap(map) {}

MapPopup::~MapPopup() = default;
