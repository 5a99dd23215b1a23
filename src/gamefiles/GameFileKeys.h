#pragma once

#include "core/settings/SettingOption.h"

#include <QLatin1String>

// The settings keys of the game files and map images. "PreloadMaps" and "ResourcePath" are
// core's (core::settings::Keys).
namespace GameFileKeys {

inline constexpr QLatin1String UOClassicPath("UOClassicPath");
inline constexpr QLatin1String UOClassicPathAsked("UOClassicPathAsked");
inline constexpr QLatin1String ECPath("ECPath");
inline constexpr QLatin1String GenerateRoutes("GenerateRoutes");
/// Followed by a facet number: the source signature its images were drawn from.
inline constexpr QLatin1String MapSourcePrefix("MapSource_");

} // namespace GameFileKeys

// The options of the keys above, each with its default.
namespace GameFileOptions {

using core::settings::SettingOption;

inline constexpr SettingOption UOClassicPath{GameFileKeys::UOClassicPath, QLatin1String("")};
inline constexpr SettingOption UOClassicPathAsked{GameFileKeys::UOClassicPathAsked, QLatin1String("False")};
inline constexpr SettingOption ECPath{GameFileKeys::ECPath, QLatin1String("")};
inline constexpr SettingOption GenerateRoutes{GameFileKeys::GenerateRoutes, QLatin1String("True")};
/// Keyed by a facet number in decimal.
inline constexpr core::settings::SettingOptionFamily MapSource{GameFileKeys::MapSourcePrefix, QLatin1String(""),
                                                               QLatin1String("")};

} // namespace GameFileOptions
