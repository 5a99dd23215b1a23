#include "mapview/tools/MapSearch.h"

void MapSearch::Open(QRect control)
{
    mAt = control;
    markOpen();
}
