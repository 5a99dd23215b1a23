#include "startup/LocalizedStrings.h"

#include <QCoreApplication>

namespace LocalizedStrings {

// The program's translations are Qt's: the installed translators answer under the context
// "LocalizedStrings". Only the user's language is installed, so the code is not looked at.
QString Lookup(const QString& key, const QString& english)
{
    const QByteArray source = key.toUtf8();
    const QString translated = QCoreApplication::translate("LocalizedStrings", source.constData());
    return translated == key ? english : translated;
}

QString LocatingMaps(const QString&)
{
    return Lookup(QStringLiteral("LocalizedStrings.LocatingMaps"), QStringLiteral("Locating Maps..."));
}

QString LoadingFacet(const QString&)
{
    return Lookup(QStringLiteral("LocalizedStrings.LoadingFacet"), QStringLiteral("Loading Facet"));
}

QString LoadingClassicHouses(const QString&)
{
    return Lookup(QStringLiteral("LocalizedStrings.LoadingClassicHouses"), QStringLiteral("Loading Classic Houses..."));
}

QString LoadingCustomHouses(const QString&)
{
    return Lookup(QStringLiteral("LocalizedStrings.LoadingCustomHouses"), QStringLiteral("Loading Custom Houses..."));
}

QString LoadingNetworks(const QString&)
{
    return Lookup(QStringLiteral("LocalizedStrings.LoadingNetworks"), QStringLiteral("Loading Networks..."));
}

} // namespace LocalizedStrings
