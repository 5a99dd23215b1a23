#pragma once

#include "mapview/tools/MapPopup.h"

#include <QRect>

// The search box of the on-map controls: finds a marker or coordinates on the map.
class MapSearch final : public MapPopup {
public:
    using MapPopup::MapPopup;

    /// Opens the box over `control`, the find control's rectangle on the map.
    void Open(QRect control);
    /// Where the box was last opened.
    QRect At() const { return mAt; }

private:
    QRect mAt;
};
