/*
 * Pins down the fixed naming rules for facets: the word used in file names, the name shown to the
 * user, the height in tiles, and the names of the game's source files. These functions work on
 * numbers alone, so the tests are plain tables and need no folders.
 */
#include "gamefiles/FacetNames.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/modFacets.h"

#include <gtest/gtest.h>

namespace {

struct FacetRow {
    qint64 id;
    const char* fileWord;
    const char* displayName;
    // In tiles; 0 stands for a height that is not known.
    qint64 height;
};

TEST(FacetNames, NamesAndHeightsOfEveryKindOfFacet)
{
    const FacetRow rows[] = {
        {0, "Felucca", "Felucca", 4096},   {1, "Trammel", "Trammel", 4096}, {2, "Ilshenar", "Ilshenar", 1600},
        {3, "Malas", "Malas", 2048},       {4, "Tokuno", "Tokuno", 1448},   {5, "Ter-Mur", "Ter Mur", 4096},
        {6, "Facet 6", "Facet 6", 0},      {-1, "Facet -1", "Facet -1", 0}, {42, "Facet 42", "Facet 42", 0},
    };
    for (const FacetRow& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(UOFiles::FacetName(row.id), QString::fromLatin1(row.fileWord));
        EXPECT_EQ(modFacets::DisplayName(row.id), QString::fromLatin1(row.displayName));
        EXPECT_EQ(UOFiles::FacetHeight(row.id), row.height);
    }
}

TEST(FacetNames, HeightGuessPrefersTheCandidateOrderOverSize)
{
    // A height fits when the block count is a whole multiple of height / 8. 32761 is 181 x 181,
    // and 1448 / 8 is 181; 384 fills no column of 512, 256, 200 or 181 blocks and so gives 3072.
    // Zero and negative counts give 0, even -512.
    const std::pair<qint64, qint64> guesses[] = {
        {458752, 4096}, // 896 columns of 512 rows
        {81920, 4096},  // a multiple of 512 and of 256
        {57600, 2048},  // 2304 x 1600 tiles: a multiple of 256 comes before 200
        {35000, 1600},  {32761, 1448}, {1024, 4096}, {384, 3072}, {64, 512}, {100, 0}, {0, 0}, {-512, 0},
    };
    for (const auto& [blocks, height] : guesses)
        EXPECT_EQ(UOFiles::GuessFacetHeight(blocks), height) << blocks;
}

TEST(FacetSourceNames, MapNamesInPlainDecimalImageNamesWithTwoDigits)
{
    EXPECT_EQ(UOFiles::MapUopFileName(5), "map5LegacyMUL.uop");
    EXPECT_EQ(UOFiles::MapMulFileName(12), "map12.mul");
    EXPECT_EQ(UOFiles::FacetImageFileName(5), "facet05.mul");
    EXPECT_EQ(UOFiles::FacetImageFileName(12), "facet12.mul");
    EXPECT_EQ(UOFiles::ECFacetImageFileName(0), "facet00.dds");
}

} // namespace
