#pragma once

#include "core/settings/SettingOption.h"
#include "mapview/MapKeys.h"
#include "mapview/tools/MapControlKeys.h"

// The options the Overlays page reads and writes: the on-map controls' and the route's own, so
// the page records the same defaults as the controls and the map.
namespace OverlaysPageOptions {

using core::settings::ColourSetting;
using core::settings::SettingOption;

inline constexpr SettingOption ShowControls = MapControlOptions::Show;
inline constexpr SettingOption AutoHide = MapControlOptions::AutoHide;
inline constexpr SettingOption HideDelay = MapControlOptions::HideDelay;
inline constexpr SettingOption Opacity = MapControlOptions::Opacity;
inline constexpr SettingOption CoordFormat = MapControlOptions::CoordFormat;
inline constexpr SettingOption FontSize = MapControlOptions::FontSize;
inline constexpr ColourSetting TextColor = MapControlOptions::TextColor;
inline constexpr ColourSetting BackColor = MapControlOptions::BackColor;

inline constexpr SettingOption RouteEnabled = MapOptions::RouteEnabled;
inline constexpr ColourSetting RouteColor = MapOptions::RouteColor;
inline constexpr SettingOption RouteSize = MapOptions::RouteSize;

} // namespace OverlaysPageOptions
