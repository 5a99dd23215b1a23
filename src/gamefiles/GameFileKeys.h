#pragma once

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
