#include "NavFixtures.h"

#include <QHash>
#include <QPoint>

#include <gtest/gtest.h>

using namespace NavFixtures;
using GameFileWriters::Cell;

namespace {

// A facet of grass whose land heights are 0 but where given.
Facet withHeights(qint64 width, qint64 height, const QHash<QPoint, qint8>& heights, quint16 land = Grass)
{
    Facet facet;
    facet.width = width;
    facet.height = height;
    facet.land = [heights, land](qint64 x, qint64 y) { return Cell{land, heights.value(QPoint(int(x), int(y)), 0)}; };
    return facet;
}

class StandingLevelsTest : public GridTest {};

TEST_F(StandingLevelsTest, LandStandsAtTheAverageOfTheFlatterDiagonal)
{
    struct Case {
        const char* name;
        QPoint tile;
        qint8 own, east, south, southEast;
        qint64 expected;
    };
    // The neighbours east, south and south-east get the three values; beyond the map's east or
    // south edge the tile's own height stands in for them.
    const Case cases[] = {
        {"steeper own diagonal", {0, 0}, 0, 3, 0, 10, 1},
        {"negative sum floors down", {2, 2}, -2, 0, 5, -1, -2},
        {"a tie takes own and south-east", {3, 3}, 0, 5, 1, 4, 2},
        {"east neighbours in the next block", {7, 2}, 0, 3, 0, 10, 1},
        {"south neighbours in the next block", {2, 7}, 0, 3, 0, 10, 1},
        {"south-east in the diagonal block", {7, 7}, 0, 3, 0, 10, 1},
        {"at the east edge", {15, 2}, 6, 0, 2, 0, 6},
        {"at the south edge", {2, 15}, 6, 2, 0, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QPoint, qint8> heights{{c.tile, c.own}};
        const int x = c.tile.x(), y = c.tile.y();
        if (x < 15)
            heights[{x + 1, y}] = c.east;
        if (y < 15)
            heights[{x, y + 1}] = c.south;
        if (x < 15 && y < 15)
            heights[{x + 1, y + 1}] = c.southEast;
        const NavGrid grid = build(withHeights(16, 16, heights));
        ASSERT_EQ(grid.LevelCount(x, y), 1);
        EXPECT_EQ(grid.LevelZ(x, y, 0), c.expected);
    }
}

TEST_F(StandingLevelsTest, StaticsMakeLevelsWithRoomAbove)
{
    struct Case {
        const char* name;
        quint16 land;
        QList<Placed> statics; // all on tile (3, 3)
        QList<LevelInfo> expected;
    };
    const Case cases[] = {
        {"bare grass", Grass, {}, {{0, 1, 0}}},
        {"a floor above the room of the land", Grass, {{3, 3, Floor, 16}}, {{0, 1, 0}, {16, 1, 0}}},
        {"a floor inside it", Grass, {{3, 3, Floor, 15}}, {{15, 1, 0}}},
        {"a wall whose top is the land's height", Grass, {{3, 3, Wall, -20}}, {{0, 1, 0}}},
        {"a crate on the ground", Grass, {{3, 3, Crate, 0}}, {{3, 1, 0}}},
        {"a floor below the land", Grass, {{3, 3, Floor, -5}}, {{0, 1, 0}}},
        {"a crate taking the room of a floor", Grass, {{3, 3, Floor, 20}, {3, 3, Crate, 30}},
         {{0, 1, 0}, {33, 1, 0}}},
        {"a pool blocks", Grass, {{3, 3, Pool, 0}}, {}},
        {"a bridge: entered half way up", Grass, {{3, 3, Bridge, 20}}, {{0, 1, 0}, {30, 0, 5}}},
        {"stairs of height 7", Grass, {{3, 3, Stairs, 20}}, {{0, 1, 0}, {27, 1, 4}}},
        {"a surface at the land's height merges", Rock, {{3, 3, Bridge, -10}}, {{0, 0, 5}}},
        {"above 127: stored as 127", Grass, {{3, 3, Ramp, 40}}, {{0, 1, 0}, {127, 1, 7}}},
        {"a road over water", Water, {{3, 3, Bridge, -10}}, {{0, 0, 5}}},
        {"a floor over water", Water, {{3, 3, Floor, 0}}, {{0, 1, 0}}},
        {"4 above rough land", Rock, {{3, 3, Floor, 4}}, {{4, 2, 0}}},
        {"5 above rough land", Rock, {{3, 3, Floor, 5}}, {{5, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Facet facet = withHeights(8, 8, {}, c.land);
        facet.statics = c.statics;
        const NavGrid grid = build(facet);
        EXPECT_EQ(Levels(grid, 3, 3), c.expected);
        EXPECT_EQ(grid.IsWalkable(3, 3), !c.expected.isEmpty());
    }
}

TEST_F(StandingLevelsTest, ATileKeepsItsFirstEightCandidates)
{
    // Land at -100, then floors recorded at 0, 20 ... 120 and last one at -60: the list is
    // full when -60 comes, so it is dropped although it is lower than most.
    Facet facet = withHeights(8, 8, {});
    facet.land = [](qint64, qint64) { return Cell{Grass, -100}; };
    for (const qint8 z : {0, 20, 40, 60, 80, 100, 120, -60})
        facet.statics.append({5, 6, Floor, z});
    const NavGrid grid = build(facet);
    QList<qint64> heights;
    for (const LevelInfo& level : Levels(grid, 5, 6))
        heights << level.z;
    EXPECT_EQ(heights, QList<qint64>({-100, 0, 20, 40, 60, 80, 100, 120}));
    EXPECT_TRUE(grid.TileWord(5, 6) & NavGrid::kMoreLevels);
}

TEST_F(StandingLevelsTest, The25thStaticOfATileIsIgnoredAlsoAsABlocker)
{
    Facet facet = withHeights(8, 8, {});
    for (int i = 0; i < 24; ++i)
        facet.statics.append({1, 1, Floor, 100});
    facet.statics.append({1, 1, Wall, 0});
    EXPECT_EQ(Levels(build(facet), 1, 1), QList<LevelInfo>({{0, 1, 0}, {100, 1, 0}}));

    facet.statics.removeAt(0); // now the wall is the 24th and takes the land away
    EXPECT_EQ(Levels(build(facet), 1, 1), QList<LevelInfo>({{100, 1, 0}}));
}

TEST_F(StandingLevelsTest, ABlockWithoutStandingGroundIsSkipped)
{
    // Block 0 is void land with plants (neither standable nor blocking); block 1 is water with
    // one floor, which still makes the block count.
    Facet facet;
    facet.width = 16;
    facet.land = [](qint64 x, qint64) { return Cell{x < 8 ? Void : Water, 7}; };
    facet.statics = {{2, 2, Plant, 7}, {4, 5, Plant, 7}, {10, 3, Floor, 7}};
    const NavGrid grid = build(facet);
    for (qint64 y = 0; y < 8; ++y)
        for (qint64 x = 0; x < 8; ++x)
            ASSERT_EQ(grid.TileWord(x, y), 0) << x << ", " << y;
    EXPECT_EQ(Levels(grid, 10, 3), QList<LevelInfo>({{7, 1, 0}}));
    EXPECT_EQ(grid.LevelCount(11, 3), 0);
}

TEST_F(StandingLevelsTest, ABadStaticsIndexEntryGivesTheBlockNoStatics)
{
    // A crate on (2, 2) of the only block; the land under it stays free only when the index
    // entry is not used.
    Facet facet = withHeights(8, 8, {});
    facet.statics = {{2, 2, Crate, 0}};
    QByteArray index, statics;
    facet.staticsFiles(index, statics);
    ASSERT_EQ(index.size(), 12);
    EXPECT_EQ(Levels(build(facet, index, statics), 2, 2), QList<LevelInfo>({{3, 1, 0}}));

    struct Case {
        const char* name;
        qint32 offset, length;
    };
    const Case cases[] = {{"negative offset", -1, 7}, {"no length", 0, 0}, {"past the end", 0, 14}, {"short index", 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = index;
        qToLittleEndian(c.offset, bad.data());
        qToLittleEndian(c.length, bad.data() + 4);
        if (QByteArray(c.name) == "short index")
            bad.chop(1);
        EXPECT_EQ(Levels(build(facet, bad, statics), 2, 2), QList<LevelInfo>({{0, 1, 0}}));
    }
    EXPECT_EQ(Levels(build(facet, {}, statics), 2, 2), QList<LevelInfo>({{0, 1, 0}}));
}

class CellLinksTest : public GridTest {};

TEST_F(CellLinksTest, FlatLandLinksEveryCellToItsNeighboursButNotOverTheEdge)
{
    const NavGrid grid = build(withHeights(24, 16, {}));
    const quint8 normal = NavGrid::kHasWalkable | 0x10;
    using G = NavGrid;
    EXPECT_EQ(grid.CellByte(0), normal | G::kLinkEast | G::kLinkSouth);
    EXPECT_EQ(grid.CellByte(1), normal | G::kLinkEast | G::kLinkSouth | G::kLinkWest);
    EXPECT_EQ(grid.CellByte(5), normal | G::kLinkNorth | G::kLinkWest);
}

TEST_F(CellLinksTest, ACellsClassIsItsAverageLevelZeroClassUnlessItHasFourRoads)
{
    struct Case {
        const char* name;
        int roads, normal, rough; // the first tiles of the cell, in this order; the others water
        quint8 expected;
    };
    const Case cases[] = {
        {"four roads", 4, 0, 60, 0},
        {"three roads and five rough", 3, 0, 5, 1},
        {"all rough", 0, 0, 64, 2},
        {"one rough", 0, 0, 1, 2},
        {"one road and one normal: a half goes up", 1, 1, 0, 1},
        {"three roads and a normal tile", 3, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Facet facet;
        facet.land = [c](qint64 x, qint64 y) {
            const qint64 i = y * 8 + x;
            const quint16 land = i < c.roads ? Cobbles
                : i < c.roads + c.normal      ? Grass
                : i < c.roads + c.normal + c.rough ? Rock
                                                    : Water;
            return Cell{land, 0};
        };
        EXPECT_EQ(build(facet).CellByte(0), NavGrid::kHasWalkable | (c.expected << 4));
    }
}

TEST_F(CellLinksTest, LinksFollowTheStepRule)
{
    using G = NavGrid;
    // A wall of void land at x = 7: neither side links over it.
    Facet wall;
    wall.width = 16;
    wall.land = [](qint64 x, qint64) { return Cell{x == 7 ? Void : Grass, 0}; };
    NavGrid grid = build(wall);
    EXPECT_FALSE(grid.CellByte(0) & G::kLinkEast);
    EXPECT_FALSE(grid.CellByte(1) & G::kLinkWest);

    // A cliff up at x = 8: one can walk down it, not up.
    Facet cliff;
    cliff.width = 16;
    cliff.land = [](qint64 x, qint64) { return Cell{Grass, qint8(x < 8 ? 0 : 20)}; };
    grid = build(cliff);
    EXPECT_FALSE(grid.CellByte(0) & G::kLinkEast);
    EXPECT_TRUE(grid.CellByte(1) & G::kLinkWest);

    // A floor at 20 over the cliff's foot in the last column: its upper level links east.
    cliff.statics = {{7, 4, Floor, 20}};
    grid = build(cliff);
    EXPECT_TRUE(grid.CellByte(0) & G::kLinkEast);

    // A cell without walkable tiles: byte 0.
    Facet sea;
    sea.land = [](qint64, qint64) { return Cell{Water, -5}; };
    EXPECT_EQ(build(sea).CellByte(0), 0);
}

} // namespace
