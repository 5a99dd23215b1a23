#pragma once

#include "core/settings/SettingKeys.h"

#include <QLatin1String>

namespace core::settings {

// The settings keys of the main window's frame, which the main window and the menus above it
// read and write. "OnTop" is the map's (MapKeys), which toggles it; "DisplayName" is core's.
namespace MainWindowKeys {

inline constexpr QLatin1String WindowX("WindowX");
inline constexpr QLatin1String WindowY("WindowY");
inline constexpr QLatin1String WindowW("WindowW");
inline constexpr QLatin1String WindowH("WindowH");
inline constexpr QLatin1String WindowMax("WindowMax");
inline constexpr QLatin1String HasBorder("HasBorder");
// Shown and saved by the settings window too, so kept with core's keys.
inline constexpr QLatin1String SmartOnTop = core::settings::Keys::SmartOnTop;
inline constexpr QLatin1String WindowAlpha = core::settings::Keys::WindowAlpha;
/// The group-server keep-alive.
inline constexpr QLatin1String ActivePolling("ActivePolling");

} // namespace MainWindowKeys

} // namespace core::settings
