#pragma once

#include "core/settings/AppSettings.h"
#include "core/settings/ColorSetting.h"

#include <QLatin1String>

namespace core::settings {

// One option of the settings store: its key and the default its reader records when the store
// holds none, kept together so a reader never spells the default out at the read.
struct SettingOption {
    QLatin1String Key;
    QLatin1String Default;

    bool boolean(AppSettings& store) const { return store.GetBoolean(Key, Default); }
    qint64 integer(AppSettings& store) const { return store.GetInteger(Key, Default); }
    double real(AppSettings& store) const { return store.GetReal(Key, Default); }
    QString text(AppSettings& store) const { return store.GetText(Key, Default); }
    void write(AppSettings& store, const QVariant& value) const { store.SetValue(Key, value); }
};

// A colour option: the prefix of its four channel keys and the channels recorded when the
// store holds none (alpha is transparency).
struct ColourSetting {
    QLatin1String Prefix;
    int Red;
    int Green;
    int Blue;
    int Alpha;

    Colour read(AppSettings& store) const { return GetColorValue(store, Prefix, Red, Green, Blue, Alpha); }
    void write(AppSettings& store, Colour colour) const { SetColorValue(store, Prefix, colour); }
};

} // namespace core::settings
