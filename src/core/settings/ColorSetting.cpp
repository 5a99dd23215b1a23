/*
 * Maps one colour to four integer settings and back. Reading fetches the channels one by one,
 * narrows each to int and lets Colour::Clamped apply the colour range; writing hands each channel
 * to the store separately.
 */
#include "core/settings/ColorSetting.h"

#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"

#include <limits>

namespace core::settings {

namespace {

int channelValue(AppSettings& store, const QString& key, int fallback)
{
    // A stored 4294967296 becomes 2147483647 here and ends as 255; a plain cast to int would have
    // made it 0.
    const qint64 stored = store.GetInteger(key, QString::number(fallback));
    // Held within int before the colour's own clamp, so a huge number cannot wrap either.
    return int(qBound(qint64(std::numeric_limits<int>::min()), stored, qint64(std::numeric_limits<int>::max())));
}

} // namespace

Colour GetColorValue(AppSettings& store, const QString& prefix, int red, int green, int blue, int alpha)
{
    const int r = channelValue(store, prefix + Keys::RedChannel, red);
    const int g = channelValue(store, prefix + Keys::GreenChannel, green);
    const int b = channelValue(store, prefix + Keys::BlueChannel, blue);
    const int a = channelValue(store, prefix + Keys::AlphaChannel, alpha);
    return Colour::Clamped(r, g, b, a);
}

// Each channel goes through SetValue on its own, so one whose written form is unchanged causes no
// file write.
void SetColorValue(AppSettings& store, const QString& prefix, Colour colour)
{
    store.SetValue(prefix + Keys::RedChannel, qint64(colour.red()));
    store.SetValue(prefix + Keys::GreenChannel, qint64(colour.green()));
    store.SetValue(prefix + Keys::BlueChannel, qint64(colour.blue()));
    store.SetValue(prefix + Keys::AlphaChannel, qint64(colour.alpha()));
}

} // namespace core::settings
