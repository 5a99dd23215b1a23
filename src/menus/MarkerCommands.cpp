#include "menus/MenuCommands.h"

#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerFacet.h"
#include "finder/wndAtlas.h"
#include "finder/wndFind.h"
#include "finder/wndGoTo.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/wndMarkerChoose.h"
#include "markers/wndAddMarker.h"
#include "markers/wndMarkerBulk.h"
#include "markers/wndMarkerInOut.h"
#include "markers/wndZIDImport.h"

#include <QLineEdit>
#include <QPointer>

using core::log::LogMessage;
using namespace core::model;

namespace {

const QString kCorpse = QStringLiteral("Corpse");

bool sameText(const QString& text, const QString& wanted)
{
    // The lengths first: most markers are told apart without a look at their letters.
    return text.size() == wanted.size() && text.compare(wanted, Qt::CaseInsensitive) == 0;
}

bool isFollowedCorpse(const MapMarker& marker)
{
    return sameText(marker.Description, kCorpse) && sameText(marker.Identifier, InternalCategory);
}

} // namespace

namespace MenuCommands {

// Find

void FindUserOrMarker(MapCanvas& map)
{
    LeaveTopMost(*map.window());
    wndFind::instance(map, map.window())->exec();
}

void GoToCoordinates(MapCanvas& map)
{
    LeaveTopMost(*map.window());
    wndGoTo::instance(map, map.window())->exec();
}

void OpenAtlas(MapCanvas& map)
{
    wndAtlas::ShowFor(map);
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
    // Shown over the map's window, which keeps its place in the top-most band.
    wndMarkerBulk window(map, map.window());
    window.exec();
}

void ClearTemporaryMarkers(QList<std::shared_ptr<MapMarker>>& markers)
{
    // One pass that closes the gaps as it goes: the markers kept stay in their order, and a
    // list of many corpses is not shifted once per corpse.
    markers.removeIf([](const std::shared_ptr<MapMarker>& marker) { return marker && isFollowedCorpse(*marker); });
}

void ImportExportMarkers(MapCanvas& map)
{
    LeaveTopMost(*map.window());
    if (wndMarkerInOut* open = wndMarkerInOut::existing()) {
        open->raise();
        return;
    }
    QPointer<wndMarkerInOut> window = wndMarkerInOut::instance(map, map.window());
    window->exec();
    if (window)
        window->deleteLater(); // the next opening starts empty
}

void ImportZID(MapCanvas& map)
{
    wndZIDImport::ShowFor(map);
}

} // namespace MenuCommands
