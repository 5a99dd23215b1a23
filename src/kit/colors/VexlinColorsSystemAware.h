#pragma once

#include "core/Colour.h"
#include "core/TextDictionary.h"

// The kit's theme palette: 28 colours by role that follow the desktop's light or dark mode
// and accent colour. Nothing is cached, so a change of theme shows at the next call; a
// control that paints with them repaints when the palette changes.
namespace VexlinColors::SystemAware {

/// Whether the desktop is dark: the framework's flag on both roads (the flag chooses whether
/// the Windows layer is asked first; the registry is read on neither).
bool IsDarkMode(bool throughWindows);

Colour Accent();
Colour BackgroundControl();
Colour BackgroundControlDisabled();
Colour BackgroundControlSelected();
Colour BackgroundMenu();
Colour BackgroundMenuItemSelected();
Colour BackgroundScrollbar();
Colour BackgroundTextHighlight();
Colour BackgroundWindow();
Colour BevelDark();
Colour BevelLight();
Colour BorderWindow();
Colour FocusRing();
Colour Highlight();
Colour ProcessError();
Colour ProcessSuccess();
Colour ProcessWarning();
Colour Separator();
Colour TextControl();
Colour TextControlDisabled();
Colour TextHighlight();
Colour TextLink();
Colour TextLinkHover();
Colour TextMenuItem();
Colour TextMenuItemSelected();
Colour TextPlaceholder();
Colour TextWindow();
Colour TextWindowTitle();

/// A new dictionary of the 28 colours as they are now, in alphabetical order of their keys
/// (the scroll bar's key is "BackgroundScrollBar").
TextDictionary<Colour> toDictionary();

} // namespace VexlinColors::SystemAware
