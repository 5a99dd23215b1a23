#pragma once

#include "core/settings/SettingOption.h"

#include <QLatin1String>

// The settings keys of the map. A colour option is the prefix of its four channel keys
// (core::settings::Keys::ColorChannels). "CenterOnPlayer" is core's (its first-run value).
namespace MapKeys {

inline constexpr QLatin1String RouteEnabled("routeenabled");
inline constexpr QLatin1String RouteColor("routecolor");
inline constexpr QLatin1String RouteSize("routesize");
inline constexpr QLatin1String ShowCoords("ShowCoords");
inline constexpr QLatin1String VisibleMarkers("VisibleMarkers");
inline constexpr QLatin1String KnownMarkerPacks("KnownMarkerPacks");
inline constexpr QLatin1String ShowPlayerMarker("ShowPlayerMarker");
inline constexpr QLatin1String ShowPlayerHealth("ShowPlayerHealth");
inline constexpr QLatin1String ShowHousing("ShowHousing");
inline constexpr QLatin1String ZoomLevel("ZoomLevel");
inline constexpr QLatin1String MarkerTrans("MarkerTrans");
inline constexpr QLatin1String ZoomDelta("ZoomDelta");
inline constexpr QLatin1String ShowOthersHealth("ShowOthersHealth");
inline constexpr QLatin1String MaxTrail("MaxTrail");
inline constexpr QLatin1String TrailSize("TrailSize");
inline constexpr QLatin1String TrailEnabled("TrailEnabled");
inline constexpr QLatin1String ScaleMarkers("ScaleMarkers");
inline constexpr QLatin1String MarkerSize("MarkerSize");
inline constexpr QLatin1String MarkersLabelsOn("MarkersLabelsOn");
inline constexpr QLatin1String HideMarkersDrag("HideMarkersDrag");
inline constexpr QLatin1String IdleEnabled("IdleEnabled");
inline constexpr QLatin1String IdleTime("IdleTime");
inline constexpr QLatin1String IdleColor("IdleColor");
inline constexpr QLatin1String MarkerForegroundColor("MarkerForegroundColor");
inline constexpr QLatin1String MarkerBackgroundColor("MarkerBackgroundColor");
inline constexpr QLatin1String MarkerFontName("MarkerFontName");
inline constexpr QLatin1String Trail("trail");
inline constexpr QLatin1String TrailEnd("trailend");
inline constexpr QLatin1String RotateMap("RotateMap");
inline constexpr QLatin1String PlayerFontName("PlayerFontName");
inline constexpr QLatin1String PlayerFontSize("PlayerFontSize");
inline constexpr QLatin1String DestIcon("DestIcon");
inline constexpr QLatin1String QuickAddCategory("quickaddcategory");
inline constexpr QLatin1String QuickAddIcon("quickaddicon");
/// The icon last chosen for quick add, "OTHER" until one is chosen.
inline constexpr core::settings::SettingOption QuickAddIconOption{QuickAddIcon, QLatin1String("OTHER")};
/// The main window's stay-on-top, which the map's double press toggles.
inline constexpr QLatin1String OnTop("OnTop");

// The saved view.
inline constexpr QLatin1String ViewSaved("viewsaved");
inline constexpr QLatin1String ViewX("viewx");
inline constexpr QLatin1String ViewY("viewy");
inline constexpr QLatin1String ViewFacet("viewfacet");

} // namespace MapKeys
