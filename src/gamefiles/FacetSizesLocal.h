#pragma once

#include <QString>
#include <QtGlobal>

// The facet names and heights the map readers need, kept here until the facet-name module
// (UOFiles::FacetName, FacetHeight, GuessFacetHeight) lands; then these calls move to it and
// this file goes.
namespace FacetSizesLocal {

/// The file-name word: "Felucca" … "Ter-Mur", "Facet N" for any other number.
inline QString FacetName(qint64 id)
{
    switch (id) {
    case 0: return QStringLiteral("Felucca");
    case 1: return QStringLiteral("Trammel");
    case 2: return QStringLiteral("Ilshenar");
    case 3: return QStringLiteral("Malas");
    case 4: return QStringLiteral("Tokuno");
    case 5: return QStringLiteral("Ter-Mur");
    default: return QStringLiteral("Facet ") + QString::number(id);
    }
}

/// The height in tiles of a known facet, 0 for any other.
inline qint64 FacetHeight(qint64 id)
{
    switch (id) {
    case 0: case 1: case 5: return 4096;
    case 2: return 1600;
    case 3: return 2048;
    case 4: return 1448;
    default: return 0;
    }
}

/// A height guessed from the number of 8 x 8 map blocks; 0 when no candidate fits.
inline qint64 GuessFacetHeight(qint64 blockCount)
{
    for (const qint64 h : {4096, 2048, 1600, 1448, 8192, 3072, 2560, 1024, 512}) {
        const qint64 rows = h / 8;
        if (blockCount >= rows && blockCount % rows == 0)
            return h;
    }
    return 0;
}

} // namespace FacetSizesLocal
