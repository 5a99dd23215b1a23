#pragma once

#include "core/settings/Colour.h"

#include <QString>

// The kit's colour functions: brightness and the dark-or-light decision, the readable text
// colour on top of a colour, lightening, and the hex text that is the kit's one text form of a
// colour ("#RRGGBB", or "#RRGGBBAA" with the transparency last). They hold no state; any
// thread may call them. The palettes are in the sub-modules Named, SystemAware and Windows.
namespace VexlinColors {

/// The perceived brightness, (299 red + 587 green + 114 blue) / 1000, from 0.0 to 255.0.
double GetBrightness(core::settings::Colour colour);
/// Brightness below 128.
bool IsDark(core::settings::Colour colour);
/// Opaque white on a dark colour, opaque black on a light one.
core::settings::Colour ComplementReadable(core::settings::Colour colour);
/// The colour with its HSV value raised by amount / 100 (negative darkens), held within 0 to 1;
/// hue, saturation and alpha stay.
core::settings::Colour Lighten(core::settings::Colour colour, double amount);
/// Reads 3, 6 or 8 hexadecimal digits once every "#" is removed; any other count gives opaque
/// black. A character that is no hexadecimal digit reads as 0 for its channel.
core::settings::Colour FromHex(const QString& text);
/// "#RRGGBB" for an opaque colour, else what toHex8 gives. Upper-case digits.
QString toHex(core::settings::Colour colour);
/// "#RRGGBBAA", the transparency last.
QString toHex8(core::settings::Colour colour);

/// The value of two hexadecimal digits (either case), or -1 when either is no such digit.
int hexPair(char32_t high, char32_t low);

/// The HSV view of a colour, each part from 0 to 1 (hexcone model; hue 0 for greys).
struct Hsv {
    double hue = 0, saturation = 0, value = 0;
};
Hsv toHsv(core::settings::Colour colour);
/// The colour of an HSV triple (each held within 0 to 1), channels rounded to the nearest.
core::settings::Colour fromHsv(const Hsv& hsv, int transparency = 0);

} // namespace VexlinColors
