#pragma once

#include "core/settings/SettingOption.h"

#include <QLatin1String>

// The settings keys of the start-up and resource loading. An overlay's options are keyed by
// "overlay_" and its file name, followed by an option's suffix.
namespace StartupKeys {

inline constexpr QLatin1String LaunchApp("LaunchApp");
inline constexpr QLatin1String LaunchAppPath("LaunchAppPath");

inline constexpr QLatin1String OverlayPrefix("overlay_");
inline constexpr QLatin1String OverlayEnabled("_enabled");
inline constexpr QLatin1String OverlayOrder("_order");
inline constexpr QLatin1String OverlayOverrideColor("_overridecolor");
/// The override colour's option (core::settings::GetColorValue adds the channels).
inline constexpr QLatin1String OverlayColor("_color");

} // namespace StartupKeys

// The options of the keys above, each with its default.
namespace StartupOptions {

using core::settings::ColourSettingFamily;
using core::settings::SettingOption;
using core::settings::SettingOptionFamily;

inline constexpr SettingOption LaunchApp{StartupKeys::LaunchApp, QLatin1String("False")};
// The loader's default names no program, so a path the user never chose starts nothing; the
// settings window offers the usual install place of UOAssist instead.
inline constexpr SettingOption LaunchAppPath{StartupKeys::LaunchAppPath, QLatin1String("invalid.exe")};
inline constexpr SettingOption SuggestedLaunchAppPath{StartupKeys::LaunchAppPath,
                                                      QLatin1String("C:\\Program Files (x86)\\UOAssist\\UOAssist.exe")};

// An overlay's options, keyed by its file's name with the extension.
inline constexpr SettingOptionFamily OverlayEnabled{StartupKeys::OverlayPrefix, StartupKeys::OverlayEnabled,
                                                    QLatin1String("false")};
inline constexpr SettingOptionFamily OverlayOrder{StartupKeys::OverlayPrefix, StartupKeys::OverlayOrder,
                                                  QLatin1String("0")};
inline constexpr SettingOptionFamily OverlayOverrideColor{StartupKeys::OverlayPrefix, StartupKeys::OverlayOverrideColor,
                                                          QLatin1String("false")};
inline constexpr ColourSettingFamily OverlayColor{StartupKeys::OverlayPrefix, StartupKeys::OverlayColor, 0, 0, 0, 0};

} // namespace StartupOptions
