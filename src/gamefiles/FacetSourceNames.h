#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

// The names of a facet's source files in the client folders, as the readers open them: the
// map data with the number in plain decimal (map5.mul, map5LegacyMUL.uop), the facet images
// with at least two digits (facet05.mul, facet05.dds).
namespace UOFiles {

/// The bytes of one map block: a 4-byte header and 8 x 8 cells of 3 bytes.
inline constexpr qint64 MapBlockBytes = 196;
/// The tile data of the classic client.
inline constexpr QLatin1String TileDataFileName("tiledata.mul");
/// The radar colours of the land and static tiles.
inline constexpr QLatin1String RadarColorsFileName("radarcol.mul");
/// Followed by the facet's number, any "x" of its map family and ".mul": the statics index and
/// the statics of a facet.
inline constexpr QLatin1String StaticIndexPrefix("staidx");
inline constexpr QLatin1String StaticsPrefix("statics");

/// "map" + n + "LegacyMUL.uop", the map data as a UOP container.
QString MapUopFileName(qint64 facetId);
/// "map" + n + ".mul", the map data as one plain file.
QString MapMulFileName(qint64 facetId);
/// "facet" + nn + ".mul", the classic client's facet image.
QString FacetImageFileName(qint64 facetId);
/// "facet" + nn + ".dds", the Enhanced Client's facet image.
QString ECFacetImageFileName(qint64 facetId);

/// The native path of `folder`'s entry `name`. Windows names ignore letter case, so when the
/// folder has no entry of exactly that name, an entry whose name differs only in case is
/// taken; with neither, the path of the exact name (which does not exist). Empty for an empty
/// folder.
QString ChildPath(const QString& folder, const QString& name);

} // namespace UOFiles
