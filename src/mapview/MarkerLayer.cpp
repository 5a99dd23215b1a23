#include "mapview/MarkerLayer.h"

#include "core/model/MapMarker.h"

std::shared_ptr<core::model::MapMarker> MarkerLayer::MarkerAt(QPoint, const MapFrame&) const
{
    return nullptr;
}
