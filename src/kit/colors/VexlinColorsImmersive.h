#pragma once

#include "core/settings/Colour.h"

#include <QString>

#include <cstdint>

// The 47 immersive colours of the kit, each the colour of its immersive name ("Immersive" and
// the function's name) in the user's current colour set, looked up anew at every call.
#define VEXLIN_IMMERSIVE_COLOURS(X)                                                                                \
    X(ApplicationText) X(ApplicationTextDarkTheme) X(ApplicationTextLightTheme)                                    \
    X(ControlContextMenuBackgroundHover) X(ControlContextMenuBackgroundRest) X(ControlContextMenuTextRest)         \
    X(ControlDarkButtonBackgroundDisabled) X(ControlDarkButtonBackgroundHover) X(ControlDarkButtonBackgroundRest)  \
    X(ControlDarkButtonBorderRest) X(ControlDarkButtonTextDisabled) X(ControlDarkButtonTextRest)                   \
    X(ControlDarkLinkHover) X(ControlDarkLinkRest) X(ControlDarkScrollbarTrack)                                    \
    X(ControlLightButtonBackgroundDisabled) X(ControlLightButtonBackgroundHover)                                   \
    X(ControlLightButtonBackgroundRest) X(ControlLightButtonBorderRest) X(ControlLightButtonTextDisabled)          \
    X(ControlLightButtonTextRest) X(ControlLightLinkHover) X(ControlLightLinkRest)                                 \
    X(ControlLightRichEditBackgroundRest) X(ControlLightRichEditTextRest) X(ControlLightScrollbarTrack)            \
    X(DarkBaseHigh) X(DarkChromeBlackMedium) X(DarkChromeMedium) X(DarkChromeMediumLow) X(DarkChromeWhite)         \
    X(DarkListAccentHigh) X(DarkListAccentLow) X(DarkListLow) X(DarkListMedium)                                    \
    X(LightBackground) X(LightChromeBlackHigh) X(LightChromeHigh) X(LightChromeMediumLow)                          \
    X(LightListAccentHigh) X(LightListAccentLow) X(LightListLow) X(LightListMedium) X(LightTitleText)              \
    X(LightWUError) X(LightWUNormal) X(LightWUWarning)

// The Windows immersive colours (uxtheme's colour sets). Without them (`Supported` false)
// every colour is opaque black. Errors of the system calls pass to the caller.
namespace VexlinColors::Windows::Immersive {

/// Whether uxtheme exports "GetImmersiveUserColorSetPreference" by name.
bool Supported();

/// The colour of an immersive name: opaque black without Supported.
core::settings::Colour api_ColorForName(const QString& name);

/// The user's colour set (uxtheme ordinal 98); the two flags do not change the call.
std::uint32_t api_GetImmersiveUserColorSetPreference(bool forceCheckRegistry, bool skipCheckOnFail);
/// The colour type of a name (uxtheme ordinal 96).
std::uint32_t api_GetImmersiveColorTypeFromName(const QString& name);
/// The colour value of a type in a set (uxtheme ordinal 95): bytes red, green, blue, opacity.
std::uint32_t api_GetImmersiveColorFromColorSetEx(std::uint32_t colorSet, std::uint32_t colorType);

#define VEXLIN_DECLARE_IMMERSIVE(name) core::settings::Colour name();
VEXLIN_IMMERSIVE_COLOURS(VEXLIN_DECLARE_IMMERSIVE)
#undef VEXLIN_DECLARE_IMMERSIVE

} // namespace VexlinColors::Windows::Immersive
