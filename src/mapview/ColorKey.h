#pragma once

#include "core/settings/Colour.h"

#include <QString>

/// A colour as the map's picture caches key it: red, green, blue and alpha in decimal, joined
/// by ",".
inline QString ColorKey(core::settings::Colour colour)
{
    return QStringLiteral("%1,%2,%3,%4").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}
