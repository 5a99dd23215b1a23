#pragma once

#include "core/settings/Colour.h"
#include "core/settings/TextDictionary.h"

// The kit's theme palette: 28 colours by role that follow the desktop's light or dark mode
// and accent colour. Nothing is cached, so a change of theme shows at the next call; a
// control that paints with them repaints when the palette changes.
namespace VexlinColors::SystemAware {

/// Whether the desktop is dark: the framework's flag on both roads (the flag chooses whether
/// the Windows layer is asked first; the registry is read on neither).
bool IsDarkMode(bool throughWindows);

core::settings::Colour Accent();
core::settings::Colour BackgroundControl();
core::settings::Colour BackgroundControlDisabled();
core::settings::Colour BackgroundControlSelected();
core::settings::Colour BackgroundMenu();
core::settings::Colour BackgroundMenuItemSelected();
core::settings::Colour BackgroundScrollbar();
core::settings::Colour BackgroundTextHighlight();
core::settings::Colour BackgroundWindow();
core::settings::Colour BevelDark();
core::settings::Colour BevelLight();
core::settings::Colour BorderWindow();
core::settings::Colour FocusRing();
core::settings::Colour Highlight();
core::settings::Colour ProcessError();
core::settings::Colour ProcessSuccess();
core::settings::Colour ProcessWarning();
core::settings::Colour Separator();
core::settings::Colour TextControl();
core::settings::Colour TextControlDisabled();
core::settings::Colour TextHighlight();
core::settings::Colour TextLink();
core::settings::Colour TextLinkHover();
core::settings::Colour TextMenuItem();
core::settings::Colour TextMenuItemSelected();
core::settings::Colour TextPlaceholder();
core::settings::Colour TextWindow();
core::settings::Colour TextWindowTitle();

/// A new dictionary of the 28 colours as they are now, in alphabetical order of their keys
/// (the scroll bar's key is "BackgroundScrollBar").
core::settings::TextDictionary<core::settings::Colour> toDictionary();

} // namespace VexlinColors::SystemAware
