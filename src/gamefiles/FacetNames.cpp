/*
 * Maps facet numbers to file words, display names and heights, and works out a facet's size in
 * tiles from its number of map blocks. The lookups share one constant table and fall back to
 * "Facet N" or height 0 for numbers outside it. FacetTileSize uses the table's height first and
 * guesses from the block count when there is none.
 */
#include "gamefiles/FacetNames.h"

#include "gamefiles/modFacets.h"

#include <array>

namespace {

struct KnownFacet {
    qint64 id;
    const char* fileWord;
    const char* displayName;
    qint64 height;
};

// The file word and the display name are separate because they can differ: facet 5 is "Ter-Mur" in
// file names but "Ter Mur" on screen.
constexpr std::array<KnownFacet, 6> kKnownFacets{{
    {0, "Felucca", "Felucca", 4096},
    {1, "Trammel", "Trammel", 4096},
    {2, "Ilshenar", "Ilshenar", 1600},
    {3, "Malas", "Malas", 2048},
    {4, "Tokuno", "Tokuno", 1448},
    {5, "Ter-Mur", "Ter Mur", 4096},
}};

const KnownFacet* knownFacet(qint64 facetId)
{
    for (const KnownFacet& facet : kKnownFacets) {
        if (facet.id == facetId)
            return &facet;
    }
    return nullptr;
}

QString genericName(qint64 facetId)
{
    return QStringLiteral("Facet ") + QString::number(facetId);
}

} // namespace

namespace UOFiles {

QString FacetName(qint64 facetId)
{
    const KnownFacet* facet = knownFacet(facetId);
    return facet ? QString::fromLatin1(facet->fileWord) : genericName(facetId);
}

qint64 FacetHeight(qint64 facetId)
{
    const KnownFacet* facet = knownFacet(facetId);
    return facet ? facet->height : 0;
}

qint64 GuessFacetHeight(qint64 blockCount)
{
    // An order of preference, not of size.
    static constexpr std::array<qint64, 9> candidates{4096, 2048, 1600, 1448, 8192, 3072, 2560, 1024, 512};
    // Takes the first height whose block rows divide the count evenly. 57600 blocks leave a
    // remainder with 512 rows but not with 256, so the result is 2048, although 1600 (200 rows)
    // divides too. A count of 0 fits nothing.
    for (const qint64 height : candidates) {
        const qint64 rows = height / 8;
        if (rows <= blockCount && blockCount % rows == 0)
            return height;
    }
    return 0;
}

QSize FacetTileSize(qint64 facetId, qint64 blockCount)
{
    qint64 height = FacetHeight(facetId);
    if (height == 0)
        height = GuessFacetHeight(blockCount);
    if (height == 0)
        return {};
    // Blocks are 8 tiles wide, and integer division drops an incomplete last column. Facet 2 with
    // 57600 blocks: 1600 / 8 = 200 rows, 57600 / 200 = 288 columns, so 2304 x 1600 tiles.
    return QSize(int((blockCount / (height / 8)) * 8), int(height));
}

} // namespace UOFiles

namespace modFacets {

QString DisplayName(qint64 facetId)
{
    const KnownFacet* facet = knownFacet(facetId);
    return facet ? QString::fromLatin1(facet->displayName) : genericName(facetId);
}

} // namespace modFacets
