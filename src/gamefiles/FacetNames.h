#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

// The names and sizes of the facets: pure functions, safe on any thread.
namespace UOFiles {

/// The word that names a facet's files in the Maps folder: "Felucca" … "Ter-Mur", "Facet N"
/// for any other number.
QString FacetName(qint64 facetId);

/// The facet's height in tiles; 0 when it is not known.
qint64 FacetHeight(qint64 facetId);

/// A height that fits a facet of `blockCount` 8 x 8-tile map blocks, the preferred candidate
/// first; 0 when none fits.
qint64 GuessFacetHeight(qint64 blockCount);

/// The size in tiles of facet `facetId` whose map data holds `blockCount` blocks, as the
/// converter reads it: FacetHeight, else GuessFacetHeight, high; as wide as the whole block
/// columns of that height. Empty when no height fits.
QSize FacetTileSize(qint64 facetId, qint64 blockCount);

} // namespace UOFiles
