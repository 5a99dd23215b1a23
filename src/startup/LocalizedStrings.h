#pragma once

#include <QString>

// The start-up status texts that a translation may replace. Each takes a language code (empty
// for the user's language) and returns the translation under "LocalizedStrings." + its name,
// or the English text when there is none. Callable from any thread.
namespace LocalizedStrings {

QString LocatingMaps(const QString& language = QString());
QString LoadingFacet(const QString& language = QString());
QString LoadingClassicHouses(const QString& language = QString());
QString LoadingCustomHouses(const QString& language = QString());
QString LoadingNetworks(const QString& language = QString());

/// The translation under `key`, or `english` when there is none.
QString Lookup(const QString& key, const QString& english);

} // namespace LocalizedStrings
