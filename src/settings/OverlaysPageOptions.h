#pragma once

#include "core/settings/SettingOption.h"
#include "mapview/MapKeys.h"
#include "mapview/tools/MapControlKeys.h"

// The options of the Overlays page that it reads from the store, with the defaults it records
// when the store holds none: the on-map controls' (the same the controls read) and the route's
// (the same the map reads).
namespace OverlaysPageOptions {

using core::settings::ColourSetting;
using core::settings::SettingOption;

inline constexpr SettingOption ShowControls{MapControlKeys::ShowKey, QLatin1String("True")};
inline constexpr SettingOption AutoHide{MapControlKeys::AutoHideKey, QLatin1String("True")};
inline constexpr SettingOption HideDelay{MapControlKeys::HideDelayKey, QLatin1String("2")};
inline constexpr SettingOption Opacity{MapControlKeys::OpacityKey, QLatin1String("75")};
inline constexpr SettingOption CoordFormat{MapControlKeys::CoordFormat, QLatin1String("0")};
inline constexpr SettingOption FontSize{MapControlKeys::FontSizeKey, QLatin1String("12")};
inline constexpr ColourSetting TextColor{MapControlKeys::TextColorKey, 255, 255, 255, 0};
inline constexpr ColourSetting BackColor{MapControlKeys::BackColorKey, 20, 20, 20, 0};

inline constexpr SettingOption RouteEnabled{MapKeys::RouteEnabled, QLatin1String("True")};
inline constexpr ColourSetting RouteColor{MapKeys::RouteColor, 64, 160, 255, 0};
inline constexpr SettingOption RouteSize{MapKeys::RouteSize, QLatin1String("3")};

} // namespace OverlaysPageOptions
