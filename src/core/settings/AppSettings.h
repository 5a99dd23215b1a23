#pragma once

#include "core/settings/Colour.h"
#include "core/settings/TextDictionary.h"

#include <QMutex>
#include <QString>
#include <QVariant>

#include <functional>

namespace core::settings {

// The settings store: every option of the program as a named value in memory, persisted
// whole as "Corvandel Client.xml" in the preferences folder. A read of a missing key records
// the reader's default, which then holds for the rest of the run; every change rewrites the
// file at once. Keys ignore letter case. Values keep the kind they were given (text, bool,
// qint64, double or Colour); values read from the file are texts.
//
// Used from the UI thread and from loader threads: every operation runs under the store's
// own lock, together with the file write it causes.
class AppSettings {
public:
    /// Sees every write as its writer hands it over: the key as given and the value with its
    /// kind, in order, whether or not the file changes.
    using WriteObserver = std::function<void(const QString& key, const QVariant& value)>;

    AppSettings();

    /// The stored value, or `defaultText` recorded in memory and returned when there is none.
    QVariant GetValue(const QString& key, const QString& defaultText);
    /// The stored value, or `defaultText`, recording nothing: for keys made from outside
    /// names, which must reach the file only when the user sets them.
    QVariant StoredValue(const QString& key, const QString& defaultText) const;
    /// Replaces `Values` with the file's content; writes the first-run values when there is none.
    void Load();
    /// Writes every value into the settings file, replacing its content.
    void Save();
    /// Stores `value`; when it differs from the stored one, saves the file before returning.
    void SetValue(const QString& key, const QVariant& value);

    // Readers that apply the program's conversion rules to a stored value or its text form.
    bool GetBoolean(const QString& key, const QString& defaultText);
    qint64 GetInteger(const QString& key, const QString& defaultText);
    double GetReal(const QString& key, const QString& defaultText);
    QString GetText(const QString& key, const QString& defaultText);

    /// Replaces the observer of the writes; an empty one observes nothing. It is called under
    /// the store's lock, so it must not wait for another thread that uses the store.
    void setWriteObserver(WriteObserver observer);

    /// True when the store holds a value under `key`, an empty text included.
    bool Contains(const QString& key) const;
    /// A copy of every entry in the store's order, for listing.
    QList<std::pair<QString, QVariant>> Values() const;

    /// The native path of the settings file, empty when the preferences folder is unknown.
    static QString SettingsFilePath();
    /// The default resource folder: "Corvandel" in the user's Documents folder (native path).
    static QString DefaultResourcePath();

    /// The text a value is written as: "True"/"False", decimal numbers, colours as "&c…".
    static QString TextForm(const QVariant& value);
    /// Boolean reading: true for "True" in any case after trimming, or a stored true.
    static bool ToBoolean(const QVariant& value);
    static qint64 ToInteger(const QVariant& value);
    static double ToReal(const QVariant& value);

private:
    void saveLocked();

    mutable QRecursiveMutex mLock;
    TextDictionary<QVariant> mValues;
    // The file on disk could not be read; copy it aside before the first overwrite.
    bool mKeepBadCopy = false;
    WriteObserver mWriteObserver;
};

} // namespace core::settings
