// What Markers > "Clear Temporary" costs on a large marker list: every 25th marker a corpse of
// the followed character. One pass over the list keeps it linear; a removal that shifted the
// list once per corpse would grow with the square of its size.
#include "AppBenchMain.h"

#include "core/model/MapMarker.h"
#include "menus/MenuCommands.h"

#include <QList>

#include <memory>

using namespace core::model;

namespace {

QList<std::shared_ptr<MapMarker>> markerList(int count)
{
    QList<std::shared_ptr<MapMarker>> markers;
    markers.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool corpse = i % 25 == 0;
        markers << std::make_shared<MapMarker>(1, 2, MarkerFacet::Felucca, QStringLiteral("CORPSE"),
                                               corpse ? QStringLiteral("Corpse") : QStringLiteral("Camp %1").arg(i),
                                               corpse ? QString(InternalCategory) : QStringLiteral("Camps"),
                                               MarkerIconList());
    }
    return markers;
}

void BM_ClearTemporaryMarkers(benchmark::State& state)
{
    const QList<std::shared_ptr<MapMarker>> full = markerList(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QList<std::shared_ptr<MapMarker>> markers = full;
        markers.detach();
        state.ResumeTiming();
        MenuCommands::ClearTemporaryMarkers(markers);
        benchmark::DoNotOptimize(markers.size());
    }
}
BENCHMARK(BM_ClearTemporaryMarkers)->RangeMultiplier(10)->Range(500, 50000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
