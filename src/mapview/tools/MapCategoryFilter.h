#pragma once

#include "mapview/tools/MapPopup.h"

#include <QRect>

// The category filter of the on-map controls: chooses which marker categories the map shows.
class MapCategoryFilter final : public MapPopup {
public:
    using MapPopup::MapPopup;

    /// Opens the filter at `control`, the filter control's rectangle on the map.
    void Open(QRect control);
};
