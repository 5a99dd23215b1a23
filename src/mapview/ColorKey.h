#pragma once

#include "core/settings/Colour.h"

#include <QString>

/// Appends `channel` (0 to 255) to `key` in decimal, without the temporaries of
/// QString::number: the keys are made for every member and label at every paint.
inline void AppendChannel(QString& key, int channel)
{
    if (channel >= 100)
        key += QChar(u'0' + channel / 100);
    if (channel >= 10)
        key += QChar(u'0' + channel / 10 % 10);
    key += QChar(u'0' + channel % 10);
}

/// Appends `colour` as the map's picture caches key it: red, green, blue and alpha in decimal,
/// joined by ",".
inline void AppendColorKey(QString& key, core::settings::Colour colour)
{
    AppendChannel(key, colour.red());
    key += QLatin1Char(',');
    AppendChannel(key, colour.green());
    key += QLatin1Char(',');
    AppendChannel(key, colour.blue());
    key += QLatin1Char(',');
    AppendChannel(key, colour.alpha());
}
