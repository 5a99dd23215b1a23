#pragma once

#include "core/settings/Colour.h"

#include <QtGlobal>

// The Windows colours the kit's controls paint with: each prefers the immersive colour of the
// current light or dark mode and falls back to a classic system colour (with fixed colours
// for dark mode); the accent colour, the dark-mode flag and the Windows version. Apart from
// the version nothing is cached. Errors of the system calls pass to the caller, except in
// apiGetDarkMode.
namespace VexlinColors::Windows {

struct OSVersionInfo {
    qint64 Major = 0;
    qint64 Minor = 0;
    qint64 Build = 0;
};

/// The version read so far; Major 0 until it has been read.
OSVersionInfo OSVersion();
/// Forgets the version, so that the next call reads it again (for tests).
void ResetOSVersion();

/// Reads the version while it is still unknown.
void Init();
/// The version Windows reports (zeros when it reports none).
OSVersionInfo apiGetVersion();
/// Whether this Windows has the light/dark app setting (10, build 17666 or later).
bool apiDarkModeSupport();
/// The user's app theme setting from the registry, true for dark; false on any failure.
bool apiGetDarkMode();
/// With false the framework's dark-mode flag; with true the user's Windows setting.
bool IsDarkMode(bool useWindowsSetting);
/// Whether Windows draws flat menus.
bool apiFlatMenus();
/// The system colour of a COLOR_ index, opaque.
core::settings::Colour apiGetColor(int index);

/// The user's accent colour, opaque.
core::settings::Colour Accent();

core::settings::Colour BackgroundControl();
core::settings::Colour BackgroundHighlight();
core::settings::Colour BackgroundMenu();
core::settings::Colour BackgroundMenu3D();
core::settings::Colour BackgroundMenuFlat();
core::settings::Colour BackgroundMenuHighlight();
core::settings::Colour BackgroundScrollbar();
core::settings::Colour BackgroundWindow();
core::settings::Colour BevelDark();
core::settings::Colour BevelLight();
core::settings::Colour BevelLightButton();
core::settings::Colour BorderWindowFrame();
core::settings::Colour TextControl();
core::settings::Colour TextWindow();
core::settings::Colour TextDisabled();
core::settings::Colour TextHighlight();
core::settings::Colour TextHyperlink();
core::settings::Colour TextHyperlinkHover();
core::settings::Colour TextMenu();
core::settings::Colour TextWindowCaptionActive();

} // namespace VexlinColors::Windows
