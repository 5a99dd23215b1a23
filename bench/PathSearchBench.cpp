// Routes on the sample world's full-size Felucca grid (7168 x 4096 tiles, built here as the
// map converter builds it): across the facet's main land from its north-west corner to its
// south-east corner, the same with a plain Dijkstra over the same tile graph (every standing
// level a node, the same steps and costs, no heuristic, no cells), and a short route inside one
// direct box. Prints the fastest of each search's runs (the machine is shared: the fastest is
// the one least disturbed) and the ratio to the Dijkstra.

#include "SampleWorld.h"
#include "SilentFeedback.h"

#include "navigation/NavBuilder.h"
#include "navigation/NavGrid.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

namespace {

constexpr qint64 kWidth = 7168;
constexpr qint64 kHeight = 4096;
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

struct Setup {
    NavGrid grid;
    QPoint from, to;           // across the main land
    QPoint shortFrom, shortTo; // inside one direct box
    qint64 reachable = 0;      // tiles of the main land
};

// One step of the tile graph from level `level` of (x, y) in direction d: the level landed on
// (or -1) and its cost.
int step(const NavGrid& grid, qint64 x, qint64 y, int level, int d, qint64& cost)
{
    const qint64 z = grid.LevelZ(x, y, level);
    if (d >= 4 && (grid.StepLevel(z, x + kDx[d], y) < 0 || grid.StepLevel(z, x, y + kDy[d]) < 0))
        return -1;
    const qint64 landed = grid.StepLevel(z, x + kDx[d], y + kDy[d]);
    if (landed < 0 || landed > 7)
        return -1;
    cost = grid.LevelCost(x + kDx[d], y + kDy[d], landed);
    if (d >= 4)
        cost = cost * 14 / 10;
    return int(landed);
}

Setup& setup()
{
    static Setup made = [] {
        Setup s;
        const SampleWorld world(kWidth, kHeight, 1001);
        QByteArray index, statics;
        world.staticsFiles(index, statics);
        QTemporaryDir dir = QDir("/dev/shm").exists() ? QTemporaryDir(QStringLiteral("/dev/shm/navroute-XXXXXX"))
                                                      : QTemporaryDir();
        const QString file = QDir(dir.path()).filePath(QStringLiteral("Felucca.nav"));
        SilentFeedback feedback;
        NavBuilder().Build(world.mapData(), index, statics, SampleWorld::tileData(), kWidth, kHeight, file, feedback, 0);
        if (!s.grid.Load(file))
            std::fprintf(stderr, "the grid did not load\n");

        // The main land: what can be walked to from the walkable tile nearest the centre.
        qint64 cx = kWidth / 2, cy = kHeight / 2;
        s.grid.SnapToWalkable(cx, cy);
        for (qint64 r = 1; !s.grid.IsWalkable(cx, cy) && r < 2000; ++r) {
            cx = kWidth / 2 + r;
            cy = kHeight / 2;
            s.grid.SnapToWalkable(cx, cy);
        }
        std::vector<uchar> seen(size_t(kWidth * kHeight), 0); // a bit per level
        std::deque<std::pair<qint64, int>> open{{cy * kWidth + cx, 0}};
        seen[size_t(cy * kWidth + cx)] = 1;
        qint64 bestLow = cx + cy, bestHigh = cx + cy;
        s.from = s.to = QPoint(int(cx), int(cy));
        while (!open.empty()) {
            const auto [tile, level] = open.front();
            open.pop_front();
            const qint64 x = tile % kWidth, y = tile / kWidth;
            ++s.reachable;
            if (x + y < bestLow) {
                bestLow = x + y;
                s.from = QPoint(int(x), int(y));
            }
            if (x + y > bestHigh) {
                bestHigh = x + y;
                s.to = QPoint(int(x), int(y));
            }
            for (int d = 0; d < 8; ++d) {
                qint64 cost = 0;
                const int landed = step(s.grid, x, y, level, d, cost);
                if (landed < 0)
                    continue;
                const qint64 next = (y + kDy[d]) * kWidth + x + kDx[d];
                if (seen[size_t(next)] & (1 << landed))
                    continue;
                seen[size_t(next)] |= uchar(1 << landed);
                open.push_back({next, landed});
            }
        }
        // A short route: from the centre to the main land's tile nearest 80 tiles south-east.
        s.shortFrom = QPoint(int(cx), int(cy));
        s.shortTo = s.shortFrom;
        for (qint64 r = 0; r < 40 && s.shortTo == s.shortFrom; ++r)
            for (qint64 d = -r; d <= r && s.shortTo == s.shortFrom; ++d) {
                const qint64 x = cx + 80 + d, y = cy + 80 - r;
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && seen[size_t(y * kWidth + x)])
                    s.shortTo = QPoint(int(x), int(y));
            }
        return s;
    }();
    return made;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The cost of the cheapest walk, with every standing level a node (level 0 of each tile in an
// array, the few levels above it in a table), no heuristic.
qint64 plainDijkstra(const NavGrid& grid, QPoint from, QPoint to)
{
    std::vector<qint32> ground(size_t(kWidth * kHeight), -1);
    std::unordered_map<qint64, qint32> upper;
    auto best = [&](qint64 node) -> qint32& {
        if (node % 8 == 0)
            return ground[size_t(node / 8)];
        return upper.try_emplace(node, -1).first->second;
    };
    using Entry = std::pair<qint64, qint64>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const qint64 start = (qint64(from.y()) * kWidth + from.x()) * 8;
    for (qint64 l = 0; l < std::min<qint64>(8, grid.LevelCount(from.x(), from.y())); ++l) {
        best(start + l) = 0;
        open.push({0, start + l});
    }
    while (!open.empty()) {
        const auto [cost, node] = open.top();
        open.pop();
        if (cost != best(node))
            continue;
        const qint64 tile = node / 8, x = tile % kWidth, y = tile / kWidth;
        if (x == to.x() && y == to.y())
            return cost;
        for (int d = 0; d < 8; ++d) {
            qint64 stepCost = 0;
            const int landed = step(grid, x, y, int(node % 8), d, stepCost);
            if (landed < 0)
                continue;
            const qint64 next = ((y + kDy[d]) * kWidth + x + kDx[d]) * 8 + landed;
            qint32& known = best(next);
            if (known < 0 || cost + stepCost < known) {
                known = qint32(cost + stepCost);
                open.push({cost + stepCost, next});
            }
        }
    }
    return -1;
}

struct Figures {
    double across = 1e9, dijkstra = 0, shortRoute = 1e9;
    qsizetype acrossPoints = 0, shortPoints = 0;
} figures;

void BM_RouteAcross(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QList<QPoint> route = s.grid.FindPath(s.from.x(), s.from.y(), s.to.x(), s.to.y());
        const double elapsed = seconds(start);
        state.SetIterationTime(elapsed);
        figures.across = std::min(figures.across, elapsed);
        figures.acrossPoints = route.size();
    }
}

void BM_DijkstraAcross(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plainDijkstra(s.grid, s.from, s.to));
        const double elapsed = seconds(start);
        state.SetIterationTime(elapsed);
        figures.dijkstra = elapsed;
    }
}

void BM_ShortRoute(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QList<QPoint> route = s.grid.FindPath(s.shortFrom.x(), s.shortFrom.y(), s.shortTo.x(), s.shortTo.y());
        const double elapsed = seconds(start);
        state.SetIterationTime(elapsed);
        figures.shortRoute = std::min(figures.shortRoute, elapsed);
        figures.shortPoints = route.size();
    }
}

BENCHMARK(BM_RouteAcross)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DijkstraAcross)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortRoute)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Setup& s = setup();
    std::printf("Felucca routes: across (%d, %d) to (%d, %d), %lld standing levels of land, %lld points: %.1f ms "
                "(at most 100); plain Dijkstra %.0f ms, %.0f times slower (at least 20); short route (%d, %d) to "
                "(%d, %d), %lld points: %.2f ms (at most 5)\n",
                s.from.x(), s.from.y(), s.to.x(), s.to.y(), qint64(s.reachable), qint64(figures.acrossPoints),
                figures.across * 1000, figures.dijkstra * 1000,
                figures.across > 0 ? figures.dijkstra / figures.across : 0.0, s.shortFrom.x(), s.shortFrom.y(),
                s.shortTo.x(), s.shortTo.y(), qint64(figures.shortPoints), figures.shortRoute * 1000);
    return 0;
}
