#pragma once

#include <QLatin1String>

// The settings keys of the on-map controls and their pop-ups. A colour option is the prefix of
// its four channel keys.
namespace MapControlKeys {

inline constexpr QLatin1String ShowKey("ctlshow");
inline constexpr QLatin1String AutoHideKey("ctlautohide");
inline constexpr QLatin1String HideDelayKey("ctlhidedelay");
inline constexpr QLatin1String OpacityKey("ctlopacity");
inline constexpr QLatin1String FontSizeKey("ctlfontsize");
inline constexpr QLatin1String CoordFormat("ctlcoordformat");
inline constexpr QLatin1String TextColorKey("ctltextcolor");
inline constexpr QLatin1String BackColorKey("ctlbgcolor");
/// The search box's recent choices, newest first.
inline constexpr QLatin1String RecentSearches("recentsearches");

} // namespace MapControlKeys
