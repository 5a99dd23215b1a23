/*
 * Builds a short text that identifies the game files a facet's picture comes from, by name, size
 * and modification time, and stores it in the settings under the facet's id. SourceSignature
 * chooses between the Enhanced Client image and the classic files; SaveSignatures calls it for a
 * list of ids.
 */
#include "gamefiles/modFacets.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/FacetSourceFiles.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/GameFileKeys.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

using namespace core::app;
using namespace core::settings;

namespace modFacets {
namespace {

// name:length:seconds since 1970, rounded.
QString entry(const QString& path)
{
    // A 1234-byte file modified at 1500 ms gives "name:1234:2", since qRound64 takes 1.5 up to 2.
    const QFileInfo info(path);
    return info.fileName() + QLatin1Char(':') + QString::number(info.size()) + QLatin1Char(':')
        + QString::number(qRound64(info.lastModified().toMSecsSinceEpoch() / 1000.0));
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The classic files a facet's pictures are drawn from, in the signature's order; the "x" forms
// of the map are left out.
QStringList classicFileNames(qint64 id)
{
    // The order is part of the result: moving a name would change the signature of unchanged
    // files.
    const QString n = QString::number(id);
    return {UOFiles::FacetImageFileName(id), UOFiles::MapUopFileName(id), UOFiles::MapMulFileName(id),
            UOFiles::StaticIndexPrefix + n + QStringLiteral(".mul"), UOFiles::StaticsPrefix + n + QStringLiteral(".mul"),
            UOFiles::RadarColorsFileName};
}

} // namespace

QString SourceSignature(qint64 id)
{
    const QString classic = FindUOFolder(false);
    const QString enhanced = FindECFolder();
    const QString ecImage = UOFiles::ECFacetImageFile(enhanced, id);
    const bool ecPresent = isFile(ecImage);
    const bool classicPresent = !classic.isEmpty()
        && (isFile(UOFiles::FacetImageFile(classic, id)) || UOFiles::HasMapData(classic, id));
    // The Enhanced Client image wins if it is preferred or no classic source is present; with
    // neither source the result is empty.
    if (ecPresent && (!classicPresent || UOFiles::PreferECImage(classic, enhanced, id)))
        return QStringLiteral("EC|") + entry(ecImage);
    if (!classicPresent)
        return {};
    QStringList entries;
    for (const QString& name : classicFileNames(id)) {
        const QString path = UOFiles::ChildPath(classic, name);
        if (isFile(path))
            entries << entry(path);
    }
    return entries.join(QLatin1Char('|'));
}

void SaveSignatures(const QList<qint64>& ids)
{
    AppSettings& settings = *App::instance()->mySettings;
    for (const qint64 id : ids)
        GameFileOptions::MapSource.write(settings, QString::number(id), SourceSignature(id));
    // One save covers the whole list, including empty signatures.
    settings.Save();
}

} // namespace modFacets
