#pragma once

#include "mapview/MapMenuServices.h"

class wndMain;

// The program's answers to what the map's context menu asks beyond the canvas: the marker
// windows, the marker-pack writer and the main window's client selector.
class ContextMenuServices : public MapMenuServices {
public:
    explicit ContextMenuServices(wndMain& window) : mWindow(window) {}

    void OpenAddMarker(MapCanvas& map) override;
    void OpenMarkerLink(MapCanvas& map) override;
    /// A marker of a pack that could not go (its element not found, the file not written) stays
    /// on the map, and the user is told why.
    void RemoveMarkerFromFile(const QString& category, const std::shared_ptr<core::model::MapMarker>& marker) override;
    void SelectNextCharacter() override;

private:
    wndMain& mWindow;
};
