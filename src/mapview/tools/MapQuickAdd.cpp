#include "mapview/tools/MapQuickAdd.h"

void MapQuickAdd::Open(int x, int y, core::model::MapPoint map)
{
    mAt = QPoint(x, y);
    mMapPoint = map;
    markOpen();
}
