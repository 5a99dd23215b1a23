// The route grid of the sample world's Felucca (7168 x 4096 tiles, its map, statics and tile
// data made here as the sample game installation makes them), built and written with 1 to 8
// workers, and loaded back. Prints the times, the speed-up of 8 workers over 1, and whether
// every worker count wrote the same bytes.

#include "SampleWorld.h"
#include "SilentFeedback.h"

#include "navigation/NavBuilder.h"
#include "navigation/NavGrid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>

namespace {

constexpr qint64 kWidth = 7168;
constexpr qint64 kHeight = 4096;

struct Inputs {
    QByteArray map, index, statics, tileData;
};

const Inputs& inputs()
{
    static const Inputs made = [] {
        Inputs in;
        const SampleWorld world(kWidth, kHeight, 1001);
        in.map = world.mapData();
        world.staticsFiles(in.index, in.statics);
        in.tileData = SampleWorld::tileData();
        return in;
    }();
    return made;
}

// The grid files go to a memory file system where there is one: the build's own work is
// measured, not how fast this machine's disk takes the 60 MB that the write syncs.
QTemporaryDir& folder()
{
    static QTemporaryDir dir = QDir("/dev/shm").exists() ? QTemporaryDir(QStringLiteral("/dev/shm/navgrid-XXXXXX"))
                                                         : QTemporaryDir();
    return dir;
}

QString gridFile(int workers) { return QDir(folder().path()).filePath(QStringLiteral("Felucca_%1.nav").arg(workers)); }

std::map<int, double> buildSeconds;
double loadSeconds = std::numeric_limits<double>::max();

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_BuildGrid(benchmark::State& state)
{
    const int workers = int(state.range(0));
    const Inputs& in = inputs();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        NavBuilder builder;
        builder.MaxWorkers = workers;
        SilentFeedback feedback;
        builder.Build(in.map, in.index, in.statics, in.tileData, kWidth, kHeight, gridFile(workers), feedback, 0);
        const double elapsed = seconds(start);
        state.SetIterationTime(elapsed);
        auto [it, added] = buildSeconds.emplace(workers, elapsed);
        if (!added)
            it->second = std::min(it->second, elapsed);
    }
}

void BM_LoadGrid(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        NavGrid grid;
        if (!grid.Load(gridFile(8)))
            state.SkipWithError("the grid did not load");
        const double elapsed = seconds(start);
        state.SetIterationTime(elapsed);
        loadSeconds = std::min(loadSeconds, elapsed);
    }
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

BENCHMARK(BM_BuildGrid)->DenseRange(1, 8)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGrid)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (buildSeconds.count(1) && buildSeconds.count(8)) {
        const QByteArray one = readAll(gridFile(1));
        bool identical = !one.isEmpty();
        for (const auto& [workers, time] : buildSeconds)
            identical = identical && readAll(gridFile(workers)) == one;
        std::printf("Felucca 7168 x 4096 route grid: 8 workers %.0f ms (at most 3000), 1 worker %.0f ms, "
                    "speed-up %.2f (at least 4); files of 1 to 8 workers identical: %s; Load %.0f ms (at most 150)\n",
                    buildSeconds[8] * 1000, buildSeconds[1] * 1000, buildSeconds[1] / buildSeconds[8],
                    identical ? "yes" : "NO", loadSeconds * 1000);
    }
    return 0;
}
