/*
 * Locates a facet's source files in the client folders, reads or measures its map data, and
 * decides between the Enhanced Client's image and the classic sources. LoadMapData and
 * MapDataLength both pick their file through mapDataFile, so for the same arguments and unchanged
 * folders they refer to the same source. PreferECImage compares modification times instead of
 * contents. Nothing is cached, so each call sees the folders as they are at that moment.
 */
#include "gamefiles/FacetSourceFiles.h"

#include "core/app/RuntimeException.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/UOPContainer.h"

#include <QDir>
#include <QFileInfo>

using namespace core::app;

namespace UOFiles {

namespace {

QString mapBase(qint64 id) { return QStringLiteral("map") + QString::number(id); }

bool exists(const QString& file) { return QFileInfo(file).isFile(); }

// Seconds since 1970 of the file's last change; -1 when it does not exist.
double modified(const QString& file)
{
    const QFileInfo info(file);
    return info.isFile() ? info.lastModified().toMSecsSinceEpoch() / 1000.0 : -1;
}

} // namespace

QString FacetImageFile(const QString& classicFolder, qint64 id)
{
    if (classicFolder.isEmpty())
        return {};
    return ChildPath(classicFolder, FacetImageFileName(id));
}

QString ECFacetImageFile(const QString& ecFolder, qint64 id)
{
    if (ecFolder.isEmpty())
        return {};
    return ChildPath(ecFolder, ECFacetImageFileName(id));
}

// Accepts the plain and the "x" names alike, whereas mapDataFile looks at the "x" names only when
// preferX is set.
bool HasMapData(const QString& classicFolder, qint64 id)
{
    if (classicFolder.isEmpty())
        return false;
    const QString base = mapBase(id);
    for (const QString& name : {base + QStringLiteral("LegacyMUL.uop"), base + QStringLiteral(".mul"),
                                base + QStringLiteral("xLegacyMUL.uop"), base + QStringLiteral("x.mul")})
        if (exists(ChildPath(classicFolder, name)))
            return true;
    return false;
}

namespace {

// The file the facet's map data is read from: a container with the prefixes of its entries,
// or a plain MUL file (no prefixes); an empty path when no form is present.
struct MapDataFile {
    QString path;
    QStringList entryPrefixes;
    // The prefixes double as the marker of the form, so a container must be given at least one and
    // a plain file none.
    bool isContainer() const { return !entryPrefixes.isEmpty(); }
};

// The base name outranks the form: with preferX, facet 1 is looked for as map1xLegacyMUL.uop,
// map1x.mul, map1LegacyMUL.uop and then map1.mul. Within a base the container wins over the plain
// file.
MapDataFile mapDataFile(const QString& classicFolder, qint64 id, bool preferX)
{
    QStringList bases;
    if (preferX)
        bases << mapBase(id) + QStringLiteral("x");
    bases << mapBase(id);
    for (const QString& base : bases) {
        const QString container = ChildPath(classicFolder, base + QStringLiteral("LegacyMUL.uop"));
        if (exists(container))
            return {container, {base.toLower() + QStringLiteral("legacymul"), mapBase(id) + QStringLiteral("legacymul")}};
        const QString plain = ChildPath(classicFolder, base + QStringLiteral(".mul"));
        if (exists(plain))
            return {plain, {}};
    }
    return {};
}

const QString kMapEntrySuffix = QStringLiteral(".dat");

[[noreturn]] void noMapEntries(const QString& fileName)
{
    throw UnsupportedFormatException(QStringLiteral("No map entries found in ") + fileName);
}

} // namespace

// The name is handed out before the reading starts, so the caller has it even when the read
// throws. A missing file gives no value, but a container without matching entries throws, which
// keeps "not there" apart from "not usable".
std::optional<QByteArray> LoadMapData(const QString& classicFolder, qint64 id, bool preferX, QString& fileName)
{
    const MapDataFile source = mapDataFile(classicFolder, id, preferX);
    if (source.path.isEmpty())
        return std::nullopt;
    fileName = QFileInfo(source.path).fileName();
    if (!source.isContainer())
        return ReadAllBytes(source.path);
    std::optional<QByteArray> data = LoadUOP(source.path, source.entryPrefixes, kMapEntrySuffix);
    if (!data)
        noMapEntries(fileName);
    return data;
}

// Must choose the file and the entries exactly as LoadMapData does, or a size worked out from this
// length would not match the data read later.
std::optional<qint64> MapDataLength(const QString& classicFolder, qint64 id, bool preferX)
{
    const MapDataFile source = mapDataFile(classicFolder, id, preferX);
    if (source.path.isEmpty())
        return std::nullopt;
    if (!source.isContainer())
        return QFileInfo(source.path).size();
    const std::optional<qint64> length = UOPDataLength(source.path, source.entryPrefixes, kMapEntrySuffix);
    if (!length)
        noMapEntries(QFileInfo(source.path).fileName());
    return length;
}

bool PreferECImage(const QString& classicFolder, const QString& ecFolder, qint64 id)
{
    const QString image = ECFacetImageFile(ecFolder, id);
    if (image.isEmpty() || !exists(image))
        return false;
    if (classicFolder.isEmpty())
        return true;
    // -1 stands for "no classic file found", matching what modified() returns for a missing file,
    // so qMax needs no separate existence test.
    double newest = -1;
    for (const QString& name : {FacetImageFileName(id),
                                mapBase(id) + QStringLiteral("LegacyMUL.uop"), mapBase(id) + QStringLiteral(".mul")})
        newest = qMax(newest, modified(ChildPath(classicFolder, name)));
    if (newest < 0)
        return true;
    // Strictly newer: with equal times the classic sources are preferred.
    return modified(image) > newest;
}

} // namespace UOFiles
