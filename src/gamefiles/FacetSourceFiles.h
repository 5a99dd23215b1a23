#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// Which files of a client folder a facet's pictures come from, and the reading of its map data.
// Folders and files are native paths; an empty path means "no folder". Plain file-system reads
// without state, safe on any thread.
namespace UOFiles {

/// The classic client's run-length facet image "facetNN.mul", existing or not; empty without folder.
QString FacetImageFile(const QString& classicFolder, qint64 id);

/// The Enhanced Client's facet image "facetNN.dds", existing or not; empty without folder.
QString ECFacetImageFile(const QString& ecFolder, qint64 id);

/// True when the folder holds the facet's map data in any of its four forms.
bool HasMapData(const QString& classicFolder, qint64 id);

/// The facet's map data: 196-byte blocks of 8 x 8 cells, column by column. Nothing when no form
/// is present; `fileName` then stays as it was, else it receives the name of the file read.
/// Throws UnsupportedFormatException "No map entries found in …" for a container without the
/// facet's entries, and passes the container reader's errors on.
std::optional<QByteArray> LoadMapData(const QString& classicFolder, qint64 id, bool preferX, QString& fileName);

/// The length in bytes of what LoadMapData returns, without reading the data: a MUL file's
/// size, a container's entry lengths. Nothing when no form is present; throws as LoadMapData.
std::optional<qint64> MapDataLength(const QString& classicFolder, qint64 id, bool preferX);

/// True when the Enhanced Client's facet image is newer than every classic source of the facet,
/// or when the classic folder has none of them.
bool PreferECImage(const QString& classicFolder, const QString& ecFolder, qint64 id);

} // namespace UOFiles
