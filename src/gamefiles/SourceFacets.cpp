#include "gamefiles/modFacets.h"

#include "gamefiles/FacetSourceNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace modFacets {
namespace {

// One kind of source file name: the text around the facet number, and the name the readers
// form for a number. A name counts only when it is exactly the one the readers open, so
// "map00.mul" or "facet5.dds" provide nothing.
struct SourcePattern {
    QLatin1String prefix;
    QLatin1String suffix;
    QString (*formedName)(qint64);
};

const SourcePattern kClassicPatterns[] = {
    {QLatin1String("facet"), QLatin1String(".mul"), UOFiles::FacetImageFileName},
    {QLatin1String("map"), QLatin1String("legacymul.uop"), UOFiles::MapUopFileName},
    {QLatin1String("map"), QLatin1String(".mul"), UOFiles::MapMulFileName},
};

const SourcePattern kECPatterns[] = {
    {QLatin1String("facet"), QLatin1String(".dds"), UOFiles::ECFacetImageFileName},
};

// The facet a lower-case entry name provides under the first pattern it has the shape of.
std::optional<qint64> facetOfName(const QString& name, const SourcePattern* first, const SourcePattern* last)
{
    for (const SourcePattern* pattern = first; pattern != last; ++pattern) {
        if (!name.startsWith(pattern->prefix) || !name.endsWith(pattern->suffix))
            continue;
        const QString digits = name.mid(pattern->prefix.size(), name.size() - pattern->prefix.size() - pattern->suffix.size());
        if (!IsDigits(digits))
            return std::nullopt;
        const qint64 id = digits.toLongLong();
        if (pattern->formedName(id).toLower() != name)
            return std::nullopt;
        return id;
    }
    return std::nullopt;
}

template <std::size_t N>
QList<qint64> facetsInFolder(const QString& folder, const SourcePattern (&patterns)[N])
{
    QList<qint64> ids;
    if (folder.isEmpty())
        return ids;
    const QDir dir(QDir::fromNativeSeparators(folder));
    if (!dir.exists())
        return ids;
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const auto id = facetOfName(entry.toLower(), std::begin(patterns), std::end(patterns));
        if (id && !ids.contains(*id))
            ids << *id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

QList<qint64> SourceFacetIDs(const QString& folder)
{
    return facetsInFolder(folder, kClassicPatterns);
}

QList<qint64> ECFacetIDs(const QString& folder)
{
    if (!folder.isEmpty() && !QFileInfo(QDir::fromNativeSeparators(folder)).isDir())
        return {};
    return facetsInFolder(folder, kECPatterns);
}

QList<qint64> AllSourceFacetIDs()
{
    QList<qint64> ids = SourceFacetIDs(FindUOFolder(false));
    for (const qint64 id : ECFacetIDs(FindECFolder())) {
        if (!ids.contains(id))
            ids << id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool IsDigits(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace modFacets
