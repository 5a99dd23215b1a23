#pragma once

#include "core/Colour.h"

#include <ostream>

/// Lets failed expectations on colours show red, green, blue and transparency.
inline void PrintTo(Colour colour, std::ostream* out)
{
    *out << "Colour(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ", "
         << colour.alpha() << ")";
}
