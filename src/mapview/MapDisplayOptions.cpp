/*
 * Builds one MapDisplayOptions value from the store passed in. Each field comes from its option in
 * MapOptions or, for centring, hover scaling and the grid colour, in CoreOptions, and the caller
 * gets the result by value. Values pass through as read, except that the route size is raised to a
 * minimum and the marker list is split from its text.
 */
#include "mapview/MapDisplayOptions.h"

#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "mapview/MapKeys.h"

#include <algorithm>

using core::settings::AppSettings;
namespace CoreOptions = core::settings::CoreOptions;

// Every field is overwritten here, so a missing key takes the default of its option and not the
// initialiser in the struct. The two can differ: MarkerSize starts at 0 in the struct, but its
// option gives 16.
MapDisplayOptions MapDisplayOptions::Read(AppSettings& store)
{
    namespace Options = MapOptions;
    MapDisplayOptions o;
    o.mRouteEnabled = Options::RouteEnabled.boolean(store);
    o.mRouteColor = Options::RouteColor.read(store);
    // A stored 0 or -4 becomes 1; there is no upper limit.
    o.mRouteSize = std::max<qint64>(1, Options::RouteSize.integer(store));
    o.CenterOnPlayer = CoreOptions::CenterOnPlayer.boolean(store);
    o.ShowCoords = Options::ShowCoords.boolean(store);
    const QString visible = Options::VisibleMarkers.text(store);
    // Splitting an empty text would give a list of one empty string, so that case is answered with
    // an empty list. Empty parts are kept otherwise: "a||b" gives three entries, the middle one
    // empty.
    o.VisibleMarkers = visible.isEmpty() ? QStringList() : visible.split(QLatin1Char('|'));
    o.ShowPlayerMarker = Options::ShowPlayerMarker.boolean(store);
    o.ShowPlayerHealth = Options::ShowPlayerHealth.boolean(store);
    o.ShowHousing = Options::ShowHousing.boolean(store);
    o.ZoomLevel = Options::ZoomLevel.real(store);
    o.MarkerOpacity = Options::MarkerTrans.integer(store);
    o.ZoomDelta = Options::ZoomDelta.integer(store);
    o.ShowOthersHealth = Options::ShowOthersHealth.boolean(store);
    o.MaxTrailDistance = Options::MaxTrail.integer(store);
    o.trailSize = Options::TrailSize.integer(store);
    o.TrailEnabled = Options::TrailEnabled.boolean(store);
    o.ScaleMarkers = Options::ScaleMarkers.boolean(store);
    o.ScaleMarkersHover = CoreOptions::ScaleMarkersHover.boolean(store);
    o.MarkerSize = Options::MarkerSize.integer(store);
    o.drawAllLabels = Options::MarkersLabelsOn.boolean(store);
    o.hideMarkersDrag = Options::HideMarkersDrag.boolean(store);
    o.IdleEnabled = Options::IdleEnabled.boolean(store);
    o.IdleTime = Options::IdleTime.integer(store);
    o.IdleColor = Options::IdleColor.read(store);
    o.MarkerForegroundColor = Options::MarkerForegroundColor.read(store);
    o.MarkerBackgroundColor = Options::MarkerBackgroundColor.read(store);
    o.MarkerFontName = Options::MarkerFontName.text(store);
    o.ColorTrail = Options::Trail.read(store);
    o.ColorTrailEnd = Options::TrailEnd.read(store);
    o.GridColor = CoreOptions::GridColor.read(store);
    o.RotateMap = Options::RotateMap.boolean(store);
    return o;
}
