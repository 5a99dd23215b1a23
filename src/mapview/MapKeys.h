/*
 * Names the map's stored settings and gives each one its default. The first half holds the key
 * texts; the second wraps every key in an option, so that a reader such as MapDisplayOptions::Read
 * neither spells a key nor repeats a default. Nothing here holds state: the store is handed to the
 * option at each read. A new setting needs an entry in both halves, the key first, since the
 * option is built from it.
 */
#pragma once

#include "core/settings/SettingOption.h"

#include <QLatin1String>

// The settings keys of the map. A colour option is the prefix of its four channel keys
// (core::settings::Keys::ColorChannels). "CenterOnPlayer" is core's (its first-run value).
namespace MapKeys {

// The text is what identifies a value in the store, capitals and all, and the naming style varies
// from key to key. Changing a text leaves the values stored under the old one unread, and the
// setting falls back to its default.
inline constexpr QLatin1String RouteEnabled("routeenabled");
inline constexpr QLatin1String RouteColor("routecolor");
inline constexpr QLatin1String RouteSize("routesize");
inline constexpr QLatin1String ShowCoords("ShowCoords");
// One text holds the whole list, its entries separated by "|", so an entry cannot contain that
// character itself.
inline constexpr QLatin1String VisibleMarkers("VisibleMarkers");
inline constexpr QLatin1String KnownMarkerPacks("KnownMarkerPacks");
inline constexpr QLatin1String ShowPlayerMarker("ShowPlayerMarker");
inline constexpr QLatin1String ShowPlayerHealth("ShowPlayerHealth");
inline constexpr QLatin1String ShowHousing("ShowHousing");
inline constexpr QLatin1String ZoomLevel("ZoomLevel");
// Read into MapDisplayOptions::MarkerOpacity, under a name that differs from the key's.
inline constexpr QLatin1String MarkerTrans("MarkerTrans");
inline constexpr QLatin1String ZoomDelta("ZoomDelta");
inline constexpr QLatin1String ShowOthersHealth("ShowOthersHealth");
inline constexpr QLatin1String MaxTrail("MaxTrail");
inline constexpr QLatin1String TrailSize("TrailSize");
inline constexpr QLatin1String TrailEnabled("TrailEnabled");
inline constexpr QLatin1String ScaleMarkers("ScaleMarkers");
inline constexpr QLatin1String MarkerSize("MarkerSize");
// Read into MapDisplayOptions::drawAllLabels.
inline constexpr QLatin1String MarkersLabelsOn("MarkersLabelsOn");
inline constexpr QLatin1String HideMarkersDrag("HideMarkersDrag");
inline constexpr QLatin1String IdleEnabled("IdleEnabled");
inline constexpr QLatin1String IdleTime("IdleTime");
inline constexpr QLatin1String IdleColor("IdleColor");
inline constexpr QLatin1String MarkerForegroundColor("MarkerForegroundColor");
inline constexpr QLatin1String MarkerBackgroundColor("MarkerBackgroundColor");
inline constexpr QLatin1String MarkerFontName("MarkerFontName");
// Like TrailEnd, a colour prefix and not a key with a value of its own; TrailSize and TrailEnabled
// are ordinary keys.
inline constexpr QLatin1String Trail("trail");
inline constexpr QLatin1String TrailEnd("trailend");
inline constexpr QLatin1String RotateMap("RotateMap");
inline constexpr QLatin1String PlayerFontName("PlayerFontName");
inline constexpr QLatin1String PlayerFontSize("PlayerFontSize");
inline constexpr QLatin1String DestIcon("DestIcon");
inline constexpr QLatin1String QuickAddCategory("quickaddcategory");
inline constexpr QLatin1String QuickAddIcon("quickaddicon");
/// The main window's stay-on-top, which the map's double press toggles.
inline constexpr QLatin1String OnTop("OnTop");

// The saved view.
inline constexpr QLatin1String ViewSaved("viewsaved");
inline constexpr QLatin1String ViewX("viewx");
inline constexpr QLatin1String ViewY("viewy");
inline constexpr QLatin1String ViewFacet("viewfacet");

} // namespace MapKeys

// The options of the keys above, each with the default every reader records when the store
// holds none.
namespace MapOptions {

using core::settings::ColourSetting;
using core::settings::SettingOption;

// Defaults are written as text, and the reader picks the type by the call it makes, such as
// boolean(), integer() or real(). A default must therefore be a text that the call used for it can
// parse.
inline constexpr SettingOption RouteEnabled{MapKeys::RouteEnabled, QLatin1String("True")};
inline constexpr ColourSetting RouteColor{MapKeys::RouteColor, 64, 160, 255, 0};
// MapDisplayOptions::Read raises anything below 1 to 1, so a smaller default would not take effect
// there.
inline constexpr SettingOption RouteSize{MapKeys::RouteSize, QLatin1String("3")};
inline constexpr SettingOption ShowCoords{MapKeys::ShowCoords, QLatin1String("True")};
inline constexpr SettingOption VisibleMarkers{MapKeys::VisibleMarkers, QLatin1String("")};
inline constexpr SettingOption KnownMarkerPacks{MapKeys::KnownMarkerPacks, QLatin1String("")};
inline constexpr SettingOption ShowPlayerMarker{MapKeys::ShowPlayerMarker, QLatin1String("True")};
inline constexpr SettingOption ShowPlayerHealth{MapKeys::ShowPlayerHealth, QLatin1String("True")};
inline constexpr SettingOption ShowHousing{MapKeys::ShowHousing, QLatin1String("True")};
// Read as a real number, unlike ZoomDelta, which is read as a whole one.
inline constexpr SettingOption ZoomLevel{MapKeys::ZoomLevel, QLatin1String("1.0")};
inline constexpr SettingOption MarkerTrans{MapKeys::MarkerTrans, QLatin1String("100")};
inline constexpr SettingOption ZoomDelta{MapKeys::ZoomDelta, QLatin1String("10")};
inline constexpr SettingOption ShowOthersHealth{MapKeys::ShowOthersHealth, QLatin1String("True")};
inline constexpr SettingOption MaxTrail{MapKeys::MaxTrail, QLatin1String("50")};
inline constexpr SettingOption TrailSize{MapKeys::TrailSize, QLatin1String("3")};
inline constexpr SettingOption TrailEnabled{MapKeys::TrailEnabled, QLatin1String("False")};
inline constexpr SettingOption ScaleMarkers{MapKeys::ScaleMarkers, QLatin1String("True")};
inline constexpr SettingOption MarkerSize{MapKeys::MarkerSize, QLatin1String("16")};
inline constexpr SettingOption MarkersLabelsOn{MapKeys::MarkersLabelsOn, QLatin1String("False")};
inline constexpr SettingOption HideMarkersDrag{MapKeys::HideMarkersDrag, QLatin1String("False")};
inline constexpr SettingOption IdleEnabled{MapKeys::IdleEnabled, QLatin1String("False")};
inline constexpr SettingOption IdleTime{MapKeys::IdleTime, QLatin1String("5")};
// Colour defaults are numbers, one for each of the four channels, where the other options carry
// text.
inline constexpr ColourSetting IdleColor{MapKeys::IdleColor, 160, 72, 0, 0};
inline constexpr ColourSetting MarkerForegroundColor{MapKeys::MarkerForegroundColor, 255, 255, 255, 0};
// The fourth channel lies between the 0 of the solid trail start and the 255 of its faded end, so
// by that scale this colour is partly see-through.
inline constexpr ColourSetting MarkerBackgroundColor{MapKeys::MarkerBackgroundColor, 0, 0, 0, 155};
inline constexpr SettingOption MarkerFontName{MapKeys::MarkerFontName, QLatin1String("System")};
// The trail is solid where the character stands and fades out toward its oldest end.
inline constexpr ColourSetting Trail{MapKeys::Trail, 245, 185, 65, 0};
// Differs from Trail in the fourth channel only, so a blend of the two keeps 245, 185, 65 all the
// way and just fades. Changing one of the pair alone would make the trail shift in hue as well.
inline constexpr ColourSetting TrailEnd{MapKeys::TrailEnd, 245, 185, 65, 255};
inline constexpr SettingOption RotateMap{MapKeys::RotateMap, QLatin1String("False")};
/// "System" is the platform's font.
inline constexpr SettingOption PlayerFontName{MapKeys::PlayerFontName, QLatin1String("System")};
inline constexpr SettingOption PlayerFontSize{MapKeys::PlayerFontSize, QLatin1String("10")};
// Shares its default text with QuickAddIcon but is stored under its own key, so changing one icon
// leaves the other as it is.
inline constexpr SettingOption DestIcon{MapKeys::DestIcon, QLatin1String("OTHER")};
/// A blank category stands for this default too.
inline constexpr SettingOption QuickAddCategory{MapKeys::QuickAddCategory, QLatin1String("My Markers")};
/// The icon last chosen for quick add, "OTHER" until one is chosen.
inline constexpr SettingOption QuickAddIcon{MapKeys::QuickAddIcon, QLatin1String("OTHER")};
inline constexpr SettingOption OnTop{MapKeys::OnTop, QLatin1String("False")};

// The three options below default to 0, which could also be a real position. This flag tells a
// store without a view from one whose view was saved at 0, 0 on facet 0, so check it before using
// them.
inline constexpr SettingOption ViewSaved{MapKeys::ViewSaved, QLatin1String("False")};
inline constexpr SettingOption ViewX{MapKeys::ViewX, QLatin1String("0")};
inline constexpr SettingOption ViewY{MapKeys::ViewY, QLatin1String("0")};
inline constexpr SettingOption ViewFacet{MapKeys::ViewFacet, QLatin1String("0")};

} // namespace MapOptions
