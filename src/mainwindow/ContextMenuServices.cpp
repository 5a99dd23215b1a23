#include "mainwindow/ContextMenuServices.h"

#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "markers/wndAddMarker.h"
#include "markers/wndToHTML.h"
#include "startup/MarkerPackWriter.h"

void ContextMenuServices::OpenAddMarker(MapCanvas& map)
{
    wndAddMarker dialog(map, map.window());
    dialog.exec();
}

void ContextMenuServices::OpenMarkerLink(MapCanvas& map)
{
    wndToHTML::ShowFor(map);
}

void ContextMenuServices::RemoveMarkerFromFile(const QString& category,
                                               const std::shared_ptr<core::model::MapMarker>& marker)
{
    modGlobal::RemoveMarkerFromFileNew(category, marker);
}

void ContextMenuServices::SelectNextCharacter()
{
    mWindow.NextCharacter();
}
