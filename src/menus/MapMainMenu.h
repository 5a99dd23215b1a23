#pragma once

#include <QStringList>

class MapCanvas;

// The map's menu system: the top titles "File", "Find", "Markers", "View" and "Go", whose
// menus pop up from the map's on-map controls. Made once by the main window (MainMenu) for its
// map; the menus of each title are built afresh whenever asked for.
class MapMainMenu {
public:
    explicit MapMainMenu(MapCanvas& map);

    /// The map the menus act on.
    MapCanvas& Map() const { return mMap; }
    /// The top titles, in their order.
    static const QStringList& Titles();

private:
    MapCanvas& mMap;
};
