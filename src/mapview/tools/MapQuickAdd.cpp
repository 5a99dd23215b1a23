#include "mapview/tools/MapQuickAdd.h"

void MapQuickAdd::Open(int x, int y, QPoint map)
{
    mAt = QPoint(x, y);
    mMapPoint = map;
    markOpen();
}
