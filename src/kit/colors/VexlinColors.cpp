/*
 * Converts colours between channels, HSV and hex text, and judges brightness to pick a readable
 * contrast. Lighten runs through toHsv and fromHsv, so its channels are rounded on the way back.
 * FromHex reads through pair and hexPair, while toHex and toHex8 write through twoDigits. The
 * fourth channel counts transparency, so 0 is opaque. Results depend on the arguments alone.
 */
#include "kit/colors/VexlinColors.h"

#include <algorithm>
#include <cmath>

using namespace core::settings;

namespace VexlinColors {
namespace {

int hexDigit(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// Two digits as one channel; a pair that is not two hexadecimal digits reads as 0.
int pair(char32_t high, char32_t low)
{
    // The -1 of a bad pair would be no valid channel, so "1g" gives 0 for the whole pair, not 1.
    return std::max(hexPair(high, low), 0);
}

QString twoDigits(int channel)
{
    // The padding keeps each channel two digits wide: 10 becomes "0A", so later digits stay in
    // place.
    return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

int hexPair(char32_t high, char32_t low)
{
    const int h = hexDigit(high), l = hexDigit(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

double GetBrightness(Colour colour)
{
    // The weights add up to 1000, so white gives exactly 255.0; pure green gives 149.685 and
    // counts as light, pure red 76.245 and counts as dark.
    const int weighted = 299 * colour.red() + 587 * colour.green() + 114 * colour.blue();
    return weighted / 1000.0;
}

bool IsDark(Colour colour)
{
    return GetBrightness(colour) < 128.0;
}

Colour ComplementReadable(Colour colour)
{
    return IsDark(colour) ? Colour(255, 255, 255) : Colour(0, 0, 0);
}

Hsv toHsv(Colour colour)
{
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    const int max = std::max({r, g, b}), min = std::min({r, g, b});
    Hsv hsv;
    hsv.value = max / 255.0;
    // Black and greys leave here with hue 0 and saturation 0, which also keeps max and span from
    // being zero divisors below.
    if (max == 0 || max == min)
        return hsv;
    const double span = max - min;
    hsv.saturation = span / max;
    double sector;
    if (max == r)
        sector = (g - b) / span;
    else if (max == g)
        sector = 2.0 + (b - r) / span;
    else
        sector = 4.0 + (r - g) / span;
    // A red maximum with more blue than green lands below zero: (255, 0, 128) gives -0.50, turned
    // once round the circle to 5.50, a hue of about 0.92.
    if (sector < 0)
        sector += 6.0;
    hsv.hue = sector / 6.0;
    return hsv;
}

Colour fromHsv(const Hsv& hsv, int transparency)
{
    const double h = std::clamp(hsv.hue, 0.0, 1.0), s = std::clamp(hsv.saturation, 0.0, 1.0),
                 v = std::clamp(hsv.value, 0.0, 1.0);
    auto channel = [](double x) { return int(std::lround(x * 255.0)); };
    if (s == 0.0)
        return Colour(channel(v), channel(v), channel(v), transparency);
    const double h6 = h * 6.0;
    const double whole = std::floor(h6);
    const double f = h6 - whole;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    // Hue 1.0 gives whole = 6, which the remainder brings back to sector 0, the same red as hue 0.
    switch (int(whole) % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return Colour(channel(r), channel(g), channel(b), transparency);
}

Colour Lighten(Colour colour, double amount)
{
    Hsv hsv = toHsv(colour);
    // The amount is added, not multiplied: grey 102 (value 0.4) with 20 becomes 0.6, grey 153.
    hsv.value = std::clamp(hsv.value + amount / 100.0, 0.0, 1.0);
    return fromHsv(hsv, colour.alpha());
}

Colour FromHex(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    const QList<uint> c = digits.toUcs4();
    switch (c.size()) {
    case 3:
        // Each digit is doubled, so "f80" reads as "ff8800".
        return Colour(pair(c[0], c[0]), pair(c[1], c[1]), pair(c[2], c[2]));
    case 6:
        return Colour(pair(c[0], c[1]), pair(c[2], c[3]), pair(c[4], c[5]));
    case 8:
        return Colour(pair(c[0], c[1]), pair(c[2], c[3]), pair(c[4], c[5]), pair(c[6], c[7]));
    default:
        return Colour(0, 0, 0);
    }
}

QString toHex(Colour colour)
{
    if (colour.alpha() != 0)
        return toHex8(colour);
    return QLatin1Char('#') + twoDigits(colour.red()) + twoDigits(colour.green()) + twoDigits(colour.blue());
}

QString toHex8(Colour colour)
{
    return QLatin1Char('#') + twoDigits(colour.red()) + twoDigits(colour.green()) + twoDigits(colour.blue())
           + twoDigits(colour.alpha());
}

} // namespace VexlinColors
