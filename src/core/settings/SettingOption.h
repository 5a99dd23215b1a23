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

// An option whose default depends on this machine (a folder under the user's documents), worked
// out at each read.
struct MachineSettingOption {
    QLatin1String Key;
    QString (*Default)();

    QString text(AppSettings& store) const { return store.GetText(Key, Default()); }
    void write(AppSettings& store, const QVariant& value) const { store.SetValue(Key, value); }
};

// Options whose key is made at run time: a name (an overlay's file, a member's user name, a
// character, a facet number) between a fixed prefix and suffix. Every option of the family has
// the same default.
struct SettingOptionFamily {
    QLatin1String Prefix;
    QLatin1String Suffix;
    QLatin1String Default;

    QString key(const QString& name) const { return QString(Prefix) + name + Suffix; }
    bool boolean(AppSettings& store, const QString& name) const { return store.GetBoolean(key(name), Default); }
    qint64 integer(AppSettings& store, const QString& name) const { return store.GetInteger(key(name), Default); }
    QString text(AppSettings& store, const QString& name) const { return store.GetText(key(name), Default); }
    /// The stored value or the default, recording nothing: for names from outside, whose keys
    /// reach the file only once a value is set for them.
    QVariant stored(const AppSettings& store, const QString& name) const
    {
        return store.StoredValue(key(name), Default);
    }
    void write(AppSettings& store, const QString& name, const QVariant& value) const
    {
        store.SetValue(key(name), value);
    }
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

// Colour options whose prefix is made at run time from a name, as SettingOptionFamily's keys.
struct ColourSettingFamily {
    QLatin1String Prefix;
    QLatin1String Suffix;
    int Red;
    int Green;
    int Blue;
    int Alpha;

    QString prefix(const QString& name) const { return QString(Prefix) + name + Suffix; }
    Colour read(AppSettings& store, const QString& name) const
    {
        return GetColorValue(store, prefix(name), Red, Green, Blue, Alpha);
    }
    void write(AppSettings& store, const QString& name, Colour colour) const
    {
        SetColorValue(store, prefix(name), colour);
    }
};

} // namespace core::settings
