#include "mapview/tools/MapCategoryFilter.h"

void MapCategoryFilter::Open(QRect)
{
    markOpen();
}
