/*
 * Gives colours by role, largely by forwarding to the Windows palette, which chooses between
 * immersive, fixed and system colours. The disabled control and process colours choose here
 * between an immersive colour and a fixed one, and two text roles are computed from a Windows
 * colour. toDictionary calls every role function once and stores the results under their keys, so
 * its dictionary is a snapshot while the functions follow the theme.
 */
#include "kit/colors/VexlinColorsSystemAware.h"

#include "kit/colors/VexlinColors.h"
#include "kit/colors/VexlinColorsImmersive.h"
#include "kit/colors/VexlinColorsWindows.h"
#include "platform/Services.h"
#include "platform/SystemTheme.h"

using namespace core::settings;

namespace VexlinColors::SystemAware {

namespace Im = Windows::Immersive;

bool IsDarkMode(bool throughWindows)
{
    // Both branches end at the same framework flag; this one also runs Windows::Init, which may
    // read the system version first.
    if (throughWindows)
        return Windows::IsDarkMode(false);
    return platform::service<platform::SystemTheme>().frameworkDarkMode();
}

Colour Accent() { return Windows::Accent(); }
Colour BackgroundControl() { return Windows::BackgroundControl(); }
// Selected and resting controls share one background, so a change to Windows::BackgroundControl
// moves both.
Colour BackgroundControlSelected() { return Windows::BackgroundControl(); }
Colour BackgroundMenu() { return Windows::BackgroundMenu(); }
Colour BackgroundMenuItemSelected() { return Windows::BackgroundMenuHighlight(); }
Colour BackgroundScrollbar() { return Windows::BackgroundScrollbar(); }
// This role, FocusRing and Highlight are one and the same colour; a control that needs them
// distinct cannot get that from here.
Colour BackgroundTextHighlight() { return Windows::BackgroundHighlight(); }
Colour FocusRing() { return Windows::BackgroundHighlight(); }
Colour Highlight() { return Windows::BackgroundHighlight(); }
Colour BackgroundWindow() { return Windows::BackgroundWindow(); }
Colour BevelDark() { return Windows::BevelDark(); }
Colour Separator() { return Windows::BevelDark(); }
Colour BevelLight() { return Windows::BevelLight(); }
Colour BorderWindow() { return Windows::BorderWindowFrame(); }
Colour TextControl() { return Windows::TextControl(); }
Colour TextWindow() { return Windows::TextControl(); }
Colour TextControlDisabled() { return Windows::TextDisabled(); }
Colour TextHighlight() { return Windows::TextHighlight(); }
Colour TextLink() { return Windows::TextHyperlink(); }
Colour TextLinkHover() { return Windows::TextHyperlinkHover(); }
Colour TextMenuItem() { return Windows::TextMenu(); }
// Selection leaves the menu text as it is; only the item's background differs, through
// BackgroundMenuItemSelected.
Colour TextMenuItemSelected() { return Windows::TextMenu(); }

Colour BackgroundControlDisabled()
{
    const bool dark = IsDarkMode(false);
    if (Im::Supported())
        return dark ? Im::ControlDarkButtonBackgroundDisabled() : Im::ControlLightButtonBackgroundDisabled();
    // The fallback greys mirror each other, 255 - 11 being 244, so each sits equally close to its
    // end of the scale.
    return dark ? Colour(11, 11, 11) : Colour(244, 244, 244);
}

// The process states keep their colours in both modes.
Colour ProcessError() { return Im::Supported() ? Im::LightWUError() : Colour(220, 53, 69); }
Colour ProcessSuccess() { return Im::Supported() ? Im::LightWUNormal() : Colour(40, 167, 69); }
Colour ProcessWarning() { return Im::Supported() ? Im::LightWUWarning() : Colour(255, 193, 7); }

Colour TextPlaceholder()
{
    // Ten points of HSV value turn black text into (26, 26, 26); white text stays white, because
    // its value is already at the limit of 1.
    return Lighten(Windows::TextControl(), 10);
}

Colour TextWindowTitle()
{
    // Only the brightness of the caption colour counts, so the result is pure black or pure white
    // whatever its tint.
    return ComplementReadable(Windows::TextWindowCaptionActive());
}

TextDictionary<Colour> toDictionary()
{
    // The scroll bar's key has always been spelt with a capital B.
    static const struct {
        const char* key;
        // The table is static and built once, so it holds functions, not colours; stored colours
        // would freeze the theme of the first call.
        Colour (*colour)();
    } entries[] = {
        {"Accent", Accent},
        {"BackgroundControl", BackgroundControl},
        {"BackgroundControlDisabled", BackgroundControlDisabled},
        {"BackgroundControlSelected", BackgroundControlSelected},
        {"BackgroundMenu", BackgroundMenu},
        {"BackgroundMenuItemSelected", BackgroundMenuItemSelected},
        {"BackgroundScrollBar", BackgroundScrollbar},
        {"BackgroundTextHighlight", BackgroundTextHighlight},
        {"BackgroundWindow", BackgroundWindow},
        {"BevelDark", BevelDark},
        {"BevelLight", BevelLight},
        {"BorderWindow", BorderWindow},
        {"FocusRing", FocusRing},
        {"Highlight", Highlight},
        {"ProcessError", ProcessError},
        {"ProcessSuccess", ProcessSuccess},
        {"ProcessWarning", ProcessWarning},
        {"Separator", Separator},
        {"TextControl", TextControl},
        {"TextControlDisabled", TextControlDisabled},
        {"TextHighlight", TextHighlight},
        {"TextLink", TextLink},
        {"TextLinkHover", TextLinkHover},
        {"TextMenuItem", TextMenuItem},
        {"TextMenuItemSelected", TextMenuItemSelected},
        {"TextPlaceholder", TextPlaceholder},
        {"TextWindow", TextWindow},
        {"TextWindowTitle", TextWindowTitle},
    };
    TextDictionary<Colour> colours;
    // Rows are inserted in table order, which is the order the header promises, so a new role
    // needs its row at its alphabetical place.
    for (const auto& e : entries)
        colours.insert(QString::fromLatin1(e.key), e.colour());
    return colours;
}

} // namespace VexlinColors::SystemAware
