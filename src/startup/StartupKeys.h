#pragma once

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
