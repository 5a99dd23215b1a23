#include "NavFixtures.h"
#include "SearchReference.h"

#include "navigation/NavHeap.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace NavFixtures;
using GameFileWriters::Cell;

namespace {

using Route = QList<QPoint>;

// A facet whose walkable tiles are those the function accepts (grass at 0, else void).
Facet shaped(qint64 width, qint64 height, std::function<bool(qint64, qint64)> walkable)
{
    Facet facet;
    facet.width = width;
    facet.height = height;
    facet.land = [walkable](qint64 x, qint64 y) { return Cell{walkable(x, y) ? Grass : Void, 0}; };
    return facet;
}

// A rough facet from a seed: grass, rock and cobbles at varied heights with holes of void, and
// floors, bridges, stairs and crates on top.
Facet randomFacet(qint64 width, qint64 height, quint32 seed, int holesPercent = 25)
{
    std::mt19937 random(seed);
    std::vector<Cell> cells(size_t(width * height));
    for (Cell& cell : cells) {
        const int kind = int(random() % 100);
        const quint16 land = kind < holesPercent ? Void : kind < 60 ? Grass : kind < 80 ? Rock : Cobbles;
        cell = Cell{land, qint8(int(random() % 7) * 2)};
    }
    Facet facet;
    facet.width = width;
    facet.height = height;
    facet.land = [cells, width](qint64 x, qint64 y) { return cells[size_t(y * width + x)]; };
    const quint16 objects[] = {Floor, Bridge, Stairs, Crate, Wall};
    for (int i = 0; i < int(width * height / 12); ++i)
        facet.statics.append({qint64(random() % width), qint64(random() % height), objects[random() % 5],
                              qint8(int(random() % 5) * 5)});
    return facet;
}

class PathSearchTest : public GridTest {
protected:
    Route find(NavGrid& grid, qint64 fromX, qint64 fromY, qint64 toX, qint64 toY)
    {
        return grid.FindPath(fromX, fromY, toX, toY);
    }
};

TEST(NavHeapTest, PopsSmallestFirstAndEqualKeysByTheSiftRules)
{
    NavHeap heap;
    for (const qint64 key : {5, 3, 5, 1})
        heap.Push(key, key * 10);
    QList<qint64> popped;
    while (heap.Count() > 0)
        popped << heap.Pop();
    EXPECT_EQ(popped, QList<qint64>({10, 30, 50, 50}));

    const qint64 a = 1, b = 2, c = 3;
    for (const qint64 value : {a, b, c})
        heap.Push(7, value);
    EXPECT_EQ(heap.Pop(), a);
    EXPECT_EQ(heap.Pop(), c);
    EXPECT_EQ(heap.Pop(), b);
}

TEST(NavHeapTest, RoomDoublesWhenFullAndStaysOnClear)
{
    NavHeap heap;
    EXPECT_EQ(heap.Capacity(), 0);
    for (int i = 0; i < 256; ++i)
        heap.Push(i, i);
    EXPECT_EQ(heap.Capacity(), 256);
    heap.Push(300, 300);
    EXPECT_EQ(heap.Capacity(), 512);
    heap.Clear();
    EXPECT_EQ(heap.Count(), 0);
    EXPECT_EQ(heap.Capacity(), 512);
}

TEST_F(PathSearchTest, StepsClimbFourUnitsPlusTheAllowanceAndFallAnyDistance)
{
    // Land at 0 with a bridge deck (level 30, entered from 25) and stairs (27, from 23).
    Facet facet;
    facet.land = [](qint64 x, qint64) { return Cell{Grass, qint8(x == 7 ? 40 : 0)}; };
    facet.statics = {{2, 2, Bridge, 20}, {4, 4, Stairs, 20}};
    NavGrid grid = build(facet);
    EXPECT_EQ(grid.StepLevel(0, 2, 2), 0);
    EXPECT_EQ(grid.StepLevel(20, 2, 2), 0);
    EXPECT_EQ(grid.StepLevel(21, 2, 2), 1); // 30 - 5 <= 21 + 4
    EXPECT_EQ(grid.StepLevel(18, 4, 4), 0);
    EXPECT_EQ(grid.StepLevel(19, 4, 4), 1); // 27 - 4 <= 19 + 4
    // Plain land: four units up, not five; down from any height.
    EXPECT_EQ(grid.StepLevel(36, 7, 0), 0);
    EXPECT_EQ(grid.StepLevel(35, 7, 0), -1);
    EXPECT_EQ(grid.StepLevel(100, 0, 0), 0);
    EXPECT_EQ(grid.StepLevel(0, -1, 0), -1);
    EXPECT_EQ(grid.StepLevel(0, 8, 0), -1);
    EXPECT_EQ(grid.LevelCount(2, 2), 2);
    EXPECT_EQ(grid.LevelZ(2, 2, 1), 30);
    EXPECT_EQ(grid.LevelCost(2, 2, 1), 10);
    EXPECT_EQ(grid.LevelCost(2, 2, 0), 25);
}

TEST_F(PathSearchTest, ShortRoutesKeepTheirEndsAndCorners)
{
    // An L of walkable tiles: x = 1 from y = 1 to 6, then y = 6 from x = 1 to 6.
    NavGrid grid = build(shaped(8, 8, [](qint64 x, qint64 y) {
        return (x == 1 && y >= 1 && y <= 6) || (y == 6 && x >= 1 && x <= 6);
    }));
    EXPECT_EQ(find(grid, 1, 3, 1, 3), Route({{1, 3}}));
    EXPECT_EQ(find(grid, 1, 3, 1, 4), Route({{1, 3}, {1, 4}}));
    EXPECT_EQ(find(grid, 1, 1, 1, 6), Route({{1, 1}, {1, 6}}));
    EXPECT_EQ(find(grid, 1, 1, 6, 6), Route({{1, 1}, {1, 6}, {6, 6}}));
}

TEST_F(PathSearchTest, EndsSnapToTheNearestWalkableTileByRingOrder)
{
    // Near the start (10, 10) the nearest walkable tiles are (12, 10), two east, and (10, 8),
    // two north; corridors lead from both to (30, 10).
    NavGrid grid = build(shaped(40, 24, [](qint64 x, qint64 y) {
        return (x == 12 && y <= 20) || (x == 10 && y <= 8) || y == 0 || (x == 30 && y >= 10 && y <= 20)
            || (y == 20 && x >= 12 && x <= 30);
    }));
    const Route route = find(grid, 10, 10, 30, 10);
    ASSERT_FALSE(route.isEmpty());
    EXPECT_EQ(route.first(), QPoint(10, 8)); // ring 2, the top row first
    EXPECT_EQ(route.last(), QPoint(30, 10));

    // Eleven rings from any walkable tile, or beyond the edge by more than ten: no route.
    NavGrid island = build(shaped(32, 32, [](qint64 x, qint64 y) { return x == 0 && y == 0; }));
    EXPECT_EQ(find(island, 10, 10, 0, 0), Route({{0, 0}}));
    EXPECT_TRUE(find(island, 11, 0, 0, 0).isEmpty());
    EXPECT_EQ(find(island, -10, -10, 0, 0), Route({{0, 0}}));
    EXPECT_TRUE(find(island, -11, 0, 0, 0).isEmpty());
}

TEST_F(PathSearchTest, EndsFromOutsideAreHarmlessWhereverTheyAre)
{
    NavGrid grid = build(shaped(32, 32, [](qint64, qint64) { return true; }));
    const qint64 huge = std::numeric_limits<qint64>::max(), tiny = std::numeric_limits<qint64>::min();
    EXPECT_TRUE(find(grid, huge, huge, 3, 3).isEmpty());
    EXPECT_TRUE(find(grid, 3, 3, tiny, huge).isEmpty());
    EXPECT_TRUE(find(grid, tiny, 3, huge, 3).isEmpty());
    EXPECT_EQ(find(grid, 3, 0, 40, 0), Route({{3, 0}, {31, 0}})); // nine beyond the edge
    NavGrid empty;
    EXPECT_TRUE(empty.FindPath(0, 0, 1, 1).isEmpty());
}

TEST_F(PathSearchTest, CornersAreNotCut)
{
    // A wall tile at (4, 3): from (3, 3) to (4, 4) diagonally would cut its corner.
    NavGrid grid = build(shaped(8, 8, [](qint64 x, qint64 y) { return !(x == 4 && y == 3); }));
    EXPECT_EQ(find(grid, 3, 3, 4, 4), Route({{3, 3}, {3, 4}, {4, 4}}));
    EXPECT_EQ(find(grid, 5, 4, 4, 2), Route({{5, 4}, {5, 2}, {4, 2}}));
}

TEST_F(PathSearchTest, TheDirectBoxReachesNinetySixTilesOnBothAxes)
{
    // Open land whose cells say nothing is walkable: only the direct box can find a route.
    NavGrid grid = build(shaped(128, 128, [](qint64, qint64) { return true; }));
    grid.Cells.fill('\0');
    EXPECT_EQ(find(grid, 0, 0, 96, 96), Route({{0, 0}, {96, 96}}));
    EXPECT_TRUE(find(grid, 0, 0, 97, 96).isEmpty());
    EXPECT_TRUE(find(grid, 0, 0, 96, 97).isEmpty());
}

TEST_F(PathSearchTest, AWayRoundOutsideTheDirectBoxIsFoundOverTheCells)
{
    // A wall across x = 40 from y = 0 to 119, open only at the bottom (y >= 120): the ends at
    // y = 10 are 20 apart, but the way round leaves their box widened by 24.
    NavGrid grid = build(shaped(96, 160, [](qint64 x, qint64 y) { return x != 40 || y >= 120; }));
    const Route route = find(grid, 30, 10, 50, 10);
    ASSERT_FALSE(route.isEmpty());
    EXPECT_EQ(route.first(), QPoint(30, 10));
    EXPECT_EQ(route.last(), QPoint(50, 10));
    EXPECT_TRUE(SearchReference::Walkable(grid, route));
    EXPECT_TRUE(std::any_of(route.begin(), route.end(), [](const QPoint& p) { return p.y() >= 120; }));
}

TEST_F(PathSearchTest, CellsJoinedOnlyAtACornerAreNotCrossed)
{
    // Two 8 x 8 blocks of land touching at one corner: cell (0, 0) and cell (1, 1).
    NavGrid grid = build(shaped(16, 16, [](qint64 x, qint64 y) { return (x < 8 && y < 8) || (x >= 8 && y >= 8); }));
    EXPECT_TRUE(grid.CoarsePath(0, 0, 15, 15).isEmpty());
    EXPECT_EQ(grid.CoarsePath(0, 0, 7, 7), QList<qint64>({0}));
}

TEST_F(PathSearchTest, AnUnreachableGoalGivesNoRouteAndAFailingLastLegFailsTheRoute)
{
    // Two halves split by void at x = 100 to 103.
    NavGrid grid = build(shaped(208, 32, [](qint64 x, qint64) { return x < 100 || x > 103; }));
    EXPECT_TRUE(find(grid, 5, 5, 200, 5).isEmpty());
    EXPECT_TRUE(find(grid, 98, 5, 105, 5).isEmpty()); // inside one direct box, too

    // Cells that claim a link the tiles do not have: the coarse path crosses, the last leg cannot.
    NavGrid lying = build(shaped(208, 32, [](qint64 x, qint64) { return x < 100 || x > 103; }));
    for (qint64 c = 0; c < lying.Cells.size(); ++c)
        lying.Cells[c] = char(0x40 | 0x10 | 0x0F);
    EXPECT_FALSE(lying.CoarsePath(5, 5, 200, 5).isEmpty());
    EXPECT_TRUE(find(lying, 5, 5, 200, 5).isEmpty());
}

// A corridor along row 0, and in every cell an isolated tile at its centre, which is where the
// waypoints fall: every leg to a waypoint fails and the next leg starts from the same place.
Facet corridorWithDeadWaypoints(qint64 length)
{
    return shaped(length, 16, [](qint64 x, qint64 y) { return y == 0 || (x % 8 == 3 && y == 3); });
}

TEST_F(PathSearchTest, SkippedWaypointsAreLeftOutWhateverTheLegsLength)
{
    // Every waypoint of these corridors is dead, so the last leg spans the whole corridor.
    for (const int length : {240, 300, 400}) {
        NavGrid grid = build(corridorWithDeadWaypoints(length / 8 * 8 + 8));
        for (const int threads : {1, 4}) {
            grid.SearchThreads = threads;
            EXPECT_EQ(find(grid, 0, 0, length, 0), Route({{0, 0}, {length, 0}})) << length << " tiles, " << threads << " threads";
        }
    }
}

TEST_F(PathSearchTest, ALegWhoseBoxHoldsMoreNodesThanTheBoundFails)
{
    // The 300-tile corridor's last leg searches its box clamped to the grid, 304 x 16 tiles
    // with either margin, 8 nodes a tile: 38,912 nodes.
    NavGrid grid = build(corridorWithDeadWaypoints(304));
    for (const qint64 bound : {38'912 - 1, 38'912}) {
        grid.MostLegNodes = bound;
        EXPECT_EQ(find(grid, 0, 0, 300, 0).isEmpty(), bound < 38'912) << bound;
    }
    EXPECT_EQ(NavGrid().MostLegNodes, NavGrid::kMostLegNodes);
    EXPECT_GE(NavGrid::kMostLegNodes, 4'000'000); // a box of about 700 x 700 tiles
}

TEST_F(PathSearchTest, TheBoxSearchCostsWhatDijkstraInTheSameBoxCosts)
{
    for (quint32 seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        NavGrid grid = build(randomFacet(48, 40, seed));
        std::mt19937 random(seed * 77);
        int compared = 0, reached = 0;
        while (compared < 40) {
            const QPoint from(int(random() % 48), int(random() % 40)), to(int(random() % 48), int(random() % 40));
            if (!grid.IsWalkable(from.x(), from.y()) || !grid.IsWalkable(to.x(), to.y()))
                continue;
            ++compared;
            const qint64 minX = std::max(0, std::min(from.x(), to.x()) - 6), minY = std::max(0, std::min(from.y(), to.y()) - 6);
            const qint64 maxX = std::min(47, std::max(from.x(), to.x()) + 6), maxY = std::min(39, std::max(from.y(), to.y()) + 6);
            const size_t nodes = size_t((maxX - minX + 1) * (maxY - minY + 1) * 8);
            std::vector<qint32> scores(nodes), predecessors(nodes);
            qint64 level = -1;
            const qint64 goal = grid.SearchBox(from.x(), from.y(), level, to.x(), to.y(), minX, minY, maxX, maxY,
                                               scores.data(), predecessors.data());
            const qint64 expected = SearchReference::BoxDijkstra(grid, from, to, minX, minY, maxX, maxY);
            ASSERT_EQ(goal < 0 ? -1 : scores[size_t(goal)], expected) << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
            if (goal >= 0) {
                ++reached;
                EXPECT_EQ(level, goal / ((maxX - minX + 1) * (maxY - minY + 1)));
            }
        }
        EXPECT_GT(reached, 0);
    }
}

TEST_F(PathSearchTest, TheCoarsePathCostsWhatDijkstraOverTheCellsCosts)
{
    for (quint32 seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        NavGrid grid = build(randomFacet(160, 128, seed, 15));
        std::mt19937 random(seed * 31);
        int reached = 0;
        for (int pair = 0; pair < 30; ++pair) {
            const qint64 fx = random() % 160, fy = random() % 128, tx = random() % 160, ty = random() % 128;
            const QList<qint64> cells = grid.CoarsePath(fx, fy, tx, ty);
            const qint64 from = (fy / 8) * grid.CellsWide + fx / 8, to = (ty / 8) * grid.CellsWide + tx / 8;
            const qint64 expected = SearchReference::CellDijkstra(grid, from, to);
            if (cells.isEmpty()) {
                EXPECT_EQ(expected, -1);
                continue;
            }
            ++reached;
            EXPECT_EQ(cells.first(), from);
            EXPECT_EQ(cells.last(), to);
            EXPECT_EQ(SearchReference::CellPathCost(grid, cells), expected);
        }
        EXPECT_GT(reached, 0);
    }
}

TEST_F(PathSearchTest, RoutesAreWalkableFromTheirStartAndEndOnTheSnappedPoints)
{
    for (quint32 seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        NavGrid grid = build(randomFacet(256, 192, seed, 12));
        NavGrid alone = grid; // legs one after the other, none searched ahead
        grid.SearchThreads = 4;
        alone.SearchThreads = 1;
        std::mt19937 random(seed * 13);
        int routed = 0;
        for (int pair = 0; pair < 25; ++pair) {
            qint64 fx = random() % 256, fy = random() % 192, tx = random() % 256, ty = random() % 192;
            const Route route = find(grid, fx, fy, tx, ty);
            EXPECT_EQ(find(alone, fx, fy, tx, ty), route);
            if (route.isEmpty())
                continue;
            ++routed;
            ASSERT_TRUE(SearchReference::Snap(grid, fx, fy) && SearchReference::Snap(grid, tx, ty));
            EXPECT_EQ(route.first(), QPoint(int(fx), int(fy)));
            EXPECT_EQ(route.last(), QPoint(int(tx), int(ty)));
            EXPECT_TRUE(SearchReference::Walkable(grid, route)) << "pair " << pair;
            EXPECT_EQ(NavGrid::Simplify(route), route);
        }
        EXPECT_GT(routed, 5);
    }
}

TEST_F(PathSearchTest, ACancelledSearchGivesNoRoute)
{
    NavGrid grid = build(shaped(64, 64, [](qint64, qint64) { return true; }));
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(grid.FindPath(0, 0, 60, 60, &cancel).isEmpty());
    cancel = false;
    EXPECT_EQ(grid.FindPath(0, 0, 60, 60, &cancel), Route({{0, 0}, {60, 60}}));
}

} // namespace
