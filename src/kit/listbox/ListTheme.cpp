/*
 * Chooses the look of the list box and gathers the colours for one paint of its rows. current
 * decides between the immersive looks and the classic one, darkMode between dark and light, and
 * rowColours fills its structure from that choice. Nothing is stored between calls, so a change of
 * the desktop's theme shows at the next lookup.
 */
#include "kit/listbox/ListTheme.h"

#include "kit/colors/VexlinColorsImmersive.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/colors/VexlinColorsWindows.h"

using namespace core::settings;

namespace ListTheme {

namespace Immersive = VexlinColors::Windows::Immersive;
namespace Windows = VexlinColors::Windows;

bool darkMode()
{
    return VexlinColors::SystemAware::IsDarkMode(false);
}

Kind current()
{
    // Support is tested first: without the immersive colours the look is classic even when the
    // desktop is in dark mode.
    if (!Immersive::Supported())
        return Kind::Classic;
    return darkMode() ? Kind::Dark : Kind::Light;
}

Colour defaultBorder()
{
    return darkMode() ? Immersive::DarkListLow() : Immersive::LightBackground();
}

RowColours rowColours()
{
    RowColours c;
    c.kind = current();
    // Set before the switch because it doesn't depend on the kind: the classic look gets this
    // border too.
    c.border = defaultBorder();
    switch (c.kind) {
    case Kind::Dark:
        c.chrome = Immersive::DarkChromeMediumLow();
        c.base = Immersive::DarkListLow();
        c.alternate = Immersive::DarkListMedium();
        c.hover = Immersive::DarkListAccentLow();
        c.disabled = Immersive::ControlDarkButtonBackgroundDisabled();
        c.selected = Immersive::DarkListAccentHigh();
        c.textSelected = Immersive::DarkChromeWhite();
        c.textSelectedDisabled = Immersive::ControlDarkButtonTextDisabled();
        c.disclosure = Immersive::DarkChromeWhite();
        c.disclosureDisabled = Immersive::ControlDarkButtonTextDisabled();
        break;
    case Kind::Light:
        c.chrome = Immersive::LightChromeMediumLow();
        c.base = Immersive::LightListLow();
        c.alternate = Immersive::LightListMedium();
        c.hover = Immersive::LightListAccentLow();
        c.disabled = Immersive::ControlLightButtonBackgroundDisabled();
        c.selected = Immersive::LightListAccentHigh();
        c.textSelected = Immersive::LightChromeBlackHigh();
        c.textSelectedDisabled = Immersive::ControlLightButtonTextDisabled();
        c.disclosure = Immersive::LightChromeBlackHigh();
        c.disclosureDisabled = Immersive::ControlLightButtonTextDisabled();
        break;
    // chrome and alternate keep their default values here, and hasAlternate tells the painter that
    // there is no second row colour to use. A selected row has the same text colour whether
    // enabled or disabled.
    case Kind::Classic:
        c.base = Windows::BackgroundControl();
        c.hasAlternate = false;
        c.hover = Windows::BackgroundMenuHighlight();
        c.disabled = Colour(211, 211, 211);
        c.selected = VexlinColors::SystemAware::Accent();
        c.textSelected = Windows::TextHighlight();
        c.textSelectedDisabled = c.textSelected;
        c.disclosure = Windows::TextControl();
        c.disclosureDisabled = Colour(169, 169, 169);
        break;
    }
    // Shared by all three looks: text outside the selection takes the system's control colour,
    // even in the dark one.
    c.text = Windows::TextControl();
    c.textDisabled = Colour(169, 169, 169);
    return c;
}

} // namespace ListTheme
