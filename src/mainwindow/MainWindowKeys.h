#pragma once

#include <QLatin1String>

// The settings keys of the main window. "OnTop" is the map's (MapKeys), which toggles it.
namespace MainWindowKeys {

inline constexpr QLatin1String HasBorder("HasBorder");

} // namespace MainWindowKeys
