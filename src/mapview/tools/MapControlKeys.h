#pragma once

#include "core/settings/SettingOption.h"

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

// The options of the keys above, each with its default; their reader holds the numbers to the
// ranges the controls can show.
namespace MapControlOptions {

using core::settings::ColourSetting;
using core::settings::SettingOption;

inline constexpr SettingOption Show{MapControlKeys::ShowKey, QLatin1String("True")};
inline constexpr SettingOption AutoHide{MapControlKeys::AutoHideKey, QLatin1String("True")};
inline constexpr SettingOption HideDelay{MapControlKeys::HideDelayKey, QLatin1String("2")};
inline constexpr SettingOption Opacity{MapControlKeys::OpacityKey, QLatin1String("75")};
inline constexpr SettingOption FontSize{MapControlKeys::FontSizeKey, QLatin1String("12")};
inline constexpr SettingOption CoordFormat{MapControlKeys::CoordFormat, QLatin1String("0")};
inline constexpr ColourSetting TextColor{MapControlKeys::TextColorKey, 255, 255, 255, 0};
inline constexpr ColourSetting BackColor{MapControlKeys::BackColorKey, 20, 20, 20, 0};
inline constexpr SettingOption RecentSearches{MapControlKeys::RecentSearches, QLatin1String("")};

} // namespace MapControlOptions
