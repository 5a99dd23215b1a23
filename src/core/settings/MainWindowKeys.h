#pragma once

#include "core/settings/SettingKeys.h"
#include "core/settings/SettingOption.h"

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

// The options of the keys above, each with its default.
namespace MainWindowOptions {

inline constexpr SettingOption WindowX{MainWindowKeys::WindowX, QLatin1String("50")};
inline constexpr SettingOption WindowY{MainWindowKeys::WindowY, QLatin1String("50")};
inline constexpr SettingOption WindowW{MainWindowKeys::WindowW, QLatin1String("600")};
inline constexpr SettingOption WindowH{MainWindowKeys::WindowH, QLatin1String("400")};
inline constexpr SettingOption WindowMax{MainWindowKeys::WindowMax, QLatin1String("False")};
inline constexpr SettingOption HasBorder{MainWindowKeys::HasBorder, QLatin1String("True")};
inline constexpr SettingOption SmartOnTop = CoreOptions::SmartOnTop;
inline constexpr SettingOption WindowAlpha = CoreOptions::WindowAlpha;
inline constexpr SettingOption ActivePolling{MainWindowKeys::ActivePolling, QLatin1String("True")};

} // namespace MainWindowOptions

} // namespace core::settings
