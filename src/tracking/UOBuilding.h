#pragma once

#include "core/model/MapPoint.h"

#include <QtGlobal>

/// A house or boat that the map shows: its position in tiles, its type number and its facet.
struct UOBuilding {
    UOBuilding(const core::model::MapPoint& position, qint64 type, qint64 facet)
        : X(position.X), Y(position.Y), Type(type), Facet(facet)
    {
    }

    qint64 X = 0;
    qint64 Y = 0;
    qint64 Type = 0;
    qint64 Facet = 0;
};
