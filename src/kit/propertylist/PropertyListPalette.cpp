/*
 * Works out the colours and fonts for painting a property list, and applies one font group to a
 * graphics object. Make starts from builtIn, which picks a light or dark set by the system's mode,
 * and lays the style's fields over it when CustomStyle is set. Fields the overlay leaves out keep
 * their built-in value.
 */
#include "kit/propertylist/PropertyListPalette.h"

#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/listbox/KitGraphics.h"

using namespace core::settings;
namespace SystemAware = VexlinColors::SystemAware;

void PropertyListTextLook::applyTo(KitGraphics& g) const
{
    g.setFontName(font);
    g.setFontSize(double(size));
    g.setFontUnit(0);
    g.setBold(bold);
    g.setItalic(italic);
    g.setUnderline(underline);
}

namespace {

constexpr Colour kWhite(255, 255, 255);
constexpr Colour kBlack(0, 0, 0);
constexpr Colour kLightGrey(225, 225, 225);
constexpr Colour kLineGrey(200, 200, 200);

// The desktop fill colour raised by 50 on each channel, held within 0 to 255.
Colour lightened(Colour c)
{
    // A channel of 230 ends at 255, not 280; alpha passes through unchanged.
    return Colour::Clamped(c.red() + 50, c.green() + 50, c.blue() + 50, c.alpha());
}

PropertyListPalette builtIn()
{
    PropertyListPalette p;
    const bool dark = SystemAware::IsDarkMode(false);
    // In light mode this is only a filler: each use of `fill` below is chosen when `dark` is true.
    const Colour fill = dark ? SystemAware::BackgroundControl() : Colour();
    const Colour text = dark ? SystemAware::TextControl() : kBlack;
    p.unused = dark ? fill : kWhite;
    p.header = dark ? SystemAware::BackgroundControlDisabled() : kLightGrey;
    p.headerLine = dark ? kBlack : kLineGrey;
    p.name = dark ? lightened(fill) : kWhite;
    // Copied from the name colour, so it has to follow that assignment; valueLine and valueLook
    // rely on the same order.
    p.value = p.name;
    p.nameSelected = PropertyListPalette::kSelection;
    p.valueSelected = PropertyListPalette::kSelection;
    p.strip = dark ? fill : kLightGrey;
    p.nameLine = dark ? SystemAware::BevelDark() : kLineGrey;
    p.valueLine = p.nameLine;
    p.pictureLine = kLineGrey;
    p.headerText = text;
    p.nameText = text;
    p.valueText = text;
    // The selection colour is the same in both modes, so its text is white in both and does not
    // follow `text`.
    p.nameTextSelected = kWhite;
    p.valueTextSelected = kWhite;
    // Asked of the system in light mode too, where the row texts are plain black.
    p.editorText = SystemAware::TextControl();
    const QString font = QString::fromLatin1(PropertyListPalette::kFont);
    // The braces fill the struct by position: font, size, bold, italic, underline. Reordering its
    // members would silently swap the flags.
    p.headerLook = {font, PropertyListPalette::kFontSize, true, false, false};
    p.nameLook = {font, PropertyListPalette::kFontSize, false, false, false};
    p.valueLook = p.nameLook;
    return p;
}

} // namespace

PropertyListPalette PropertyListPalette::Make(const PropertyListStyle& s)
{
    // The lines keep the built-in colours in the custom style too.
    PropertyListPalette p = builtIn();
    if (!s.CustomStyle)
        return p;
    p.unused = s.UnusedBGColor;
    p.header = s.HeaderBGColor;
    // The strip follows the header's background, as in the built-in light look.
    p.strip = s.HeaderBGColor;
    p.name = s.NameBGColor;
    p.nameSelected = s.NameBGHighlight;
    p.value = s.ValueBGColor;
    p.valueSelected = s.ValueBGHighlight;
    p.headerText = s.HeaderTextColor;
    p.nameText = s.NameTextColor;
    // Same colour as unselected, so in the custom style the highlight backgrounds alone mark the
    // selected row.
    p.nameTextSelected = s.NameTextColor;
    p.valueText = s.ValueTextColor;
    p.valueTextSelected = s.ValueTextColor;
    p.editorText = s.ValueTextColor;
    p.headerLook = {s.HeaderTextFont, s.HeaderTextSize, s.HeaderBold, s.HeaderItalic, s.HeaderUnderline};
    p.nameLook = {s.NameTextFont, s.NameTextSize, s.NameBold, s.NameItalic, s.NameUnderline};
    p.valueLook = {s.ValueTextFont, s.ValueTextSize, s.ValueBold, s.ValueItalic, s.ValueUnderline};
    return p;
}
