/*
 * Builds the file names of a facet's sources and resolves a name to a path inside a folder. The
 * name functions only format text; ChildPath looks at the disk to find an entry whose letter case
 * differs from the name asked for.
 */
#include "gamefiles/FacetSourceNames.h"

#include <QDir>

namespace UOFiles {
namespace {

QString twoDigits(qint64 facetId)
{
    // Two is a minimum width, not a limit: 5 gives "05", 12 stays "12" and 100 stays "100".
    return QStringLiteral("%1").arg(facetId, 2, 10, QLatin1Char('0'));
}

} // namespace

QString MapUopFileName(qint64 facetId)
{
    return QStringLiteral("map") + QString::number(facetId) + QStringLiteral("LegacyMUL.uop");
}

QString MapMulFileName(qint64 facetId)
{
    return QStringLiteral("map") + QString::number(facetId) + QStringLiteral(".mul");
}

QString FacetImageFileName(qint64 facetId)
{
    return QStringLiteral("facet") + twoDigits(facetId) + QStringLiteral(".mul");
}

QString ECFacetImageFileName(qint64 facetId)
{
    return QStringLiteral("facet") + twoDigits(facetId) + QStringLiteral(".dds");
}

QString ChildPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(QDir::fromNativeSeparators(folder));
    QString entryName = name;
    // The folder is listed only when the exact name is not found, which spares the scan in the
    // common case and gives an exact match priority. If several entries differ only in case, the
    // first one listed is taken.
    if (!dir.exists(name)) {
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                entryName = entry;
                break;
            }
        }
    }
    return QDir::toNativeSeparators(dir.filePath(entryName));
}

} // namespace UOFiles
