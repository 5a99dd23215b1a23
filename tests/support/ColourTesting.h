#pragma once

#include "core/settings/Colour.h"

#include <QImage>

#include <ostream>

/// Lets failed expectations on colours show red, green, blue and transparency.
inline void PrintTo(core::settings::Colour colour, std::ostream* out)
{
    *out << "Colour(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ", "
         << colour.alpha() << ")";
}

/// The colour of one pixel of a picture, transparency counted as the program counts it.
inline core::settings::Colour pixelColour(const QImage& picture, int x, int y)
{
    return core::settings::Colour::fromQColor(picture.pixelColor(x, y));
}
