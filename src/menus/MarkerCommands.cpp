#include "menus/MenuCommands.h"

#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerFacet.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/wndMarkerChoose.h"
#include "markers/wndAddMarker.h"

#include <QLineEdit>

using core::log::LogMessage;
using namespace core::model;

namespace {

const QString kCorpse = QStringLiteral("Corpse");

bool isFollowedCorpse(const MapMarker& marker)
{
    return marker.Description.compare(kCorpse, Qt::CaseInsensitive) == 0
           && marker.Identifier.compare(InternalCategory, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace MenuCommands {

// Find

void FindUserOrMarker(MapCanvas& map)
{
    LeaveTopMost(*map.window());
    LogMessage(QStringLiteral("Find User / Marker: the find window is not part of this build yet."));
}

void GoToCoordinates(MapCanvas& map)
{
    LeaveTopMost(*map.window());
    LogMessage(QStringLiteral("Find Coordinates: the go-to window is not part of this build yet."));
}

// Markers

void SelectMarkers(MapCanvas& map)
{
    LeaveTopMost(*map.window());
    wndMarkerChoose::ShowModalFor(map, map.window());
}

void AddNewMarker(MapCanvas& map)
{
    wndAddMarker dialog(map, map.window());
    if (const auto& own = map.Scene().UserMember) {
        dialog.fldX->setText(QString::number(own->X));
        dialog.fldY->setText(QString::number(own->Y));
        // Chosen by the row's marker facet, so Felucca is "Felucca Only", never the shared row.
        dialog.SelectFacetRow(MapFacetToMarkerFacet(own->Facet).value());
    }
    LeaveTopMost(*map.window());
    dialog.exec();
}

void AddBulkMarkers(MapCanvas& map)
{
    (void)map; // shown over the map's window, which keeps its place in the top-most band
    LogMessage(QStringLiteral("Add Bulk: the bulk marker window is not part of this build yet."));
}

void ClearTemporaryMarkers(QList<std::shared_ptr<MapMarker>>& markers)
{
    // Backwards: a removal leaves the places still to be visited where they were.
    for (qsizetype i = markers.size() - 1; i >= 0; --i) {
        if (markers[i] && isFollowedCorpse(*markers[i]))
            markers.removeAt(i);
    }
}

void ImportExportMarkers(MapCanvas& map)
{
    LeaveTopMost(*map.window());
    LogMessage(QStringLiteral("Import / Export Marker Files: the import and export window is not part of this build yet."));
}

void ImportZID()
{
    LogMessage(QStringLiteral("Import ZID: the location-line import is not part of this build yet."));
}

} // namespace MenuCommands
