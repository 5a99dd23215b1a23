#include "mainwindow/ContextMenuServices.h"

#include "core/model/MapMarker.h"
#include "core/ui/Prompts.h"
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
    QString error;
    if (modGlobal::RemoveMarkerFromFileNew(category, marker, &error))
        return;
    // No pack holds the program's own markers (corpses, the destination): they go with "Clear
    // Temporary Markers", and a deletion of one quietly leaves it.
    if (marker && marker->Identifier.compare(core::model::InternalCategory, Qt::CaseInsensitive) == 0)
        return;
    core::ui::ShowMessage(QStringLiteral("The marker could not be deleted: ") + error, &mWindow);
}

void ContextMenuServices::SelectNextCharacter()
{
    mWindow.NextCharacter();
}
