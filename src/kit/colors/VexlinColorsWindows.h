#pragma once

#include "core/Colour.h"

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
Colour apiGetColor(int index);

/// The user's accent colour, opaque.
Colour Accent();

Colour BackgroundControl();
Colour BackgroundHighlight();
Colour BackgroundMenu();
Colour BackgroundMenu3D();
Colour BackgroundMenuFlat();
Colour BackgroundMenuHighlight();
Colour BackgroundScrollbar();
Colour BackgroundWindow();
Colour BevelDark();
Colour BevelLight();
Colour BevelLightButton();
Colour BorderWindowFrame();
Colour TextControl();
Colour TextWindow();
Colour TextDisabled();
Colour TextHighlight();
Colour TextHyperlink();
Colour TextHyperlinkHover();
Colour TextMenu();
Colour TextWindowCaptionActive();

} // namespace VexlinColors::Windows
