// The house layer with 5,000 house pieces on the facet shown: 100 houses of 7 x 7 tiles and 100
// single pieces beside them, either close together (all in view at zoom 1) or spread over the
// facet (most out of view). BM_HousingPaint times the layer inside a whole Repaint of a 1920 by
// 1080 back buffer (from the end of the layer below it to its own end); BM_Footprints times the
// clustering and outline alone. The bound is 2 ms per paint.
#include "CanvasBenchSetup.h"

#include "mapview/HouseFootprints.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapLayerObserver.h"
#include "platform/Services.h"

#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace core::model;

namespace {

const QSize kBuffer(1920, 1080);
constexpr int kHouses = 100;
constexpr int kHouseSide = 7;

MapCanvas* canvas = nullptr;

// Tells the paint's clock where each layer ends.
class LayerClock final : public MapLayerObserver {
public:
    explicit LayerClock(std::function<void(MapLayer::Kind)> ended) : mEnded(std::move(ended)) {}
    void LayerPainted(MapLayer::Kind kind) override { mEnded(kind); }

private:
    std::function<void(MapLayer::Kind)> mEnded;
};

// 100 houses in rows of 10, `spacing` tiles apart, each with a lone piece two tiles off its corner.
void addPieces(HouseStore& store, qint64 spacing)
{
    for (int h = 0; h < kHouses; ++h) {
        const qint64 left = 200 + (h % 10) * spacing;
        const qint64 top = 200 + (h / 10) * spacing;
        for (int dx = 0; dx < kHouseSide; ++dx)
            for (int dy = 0; dy < kHouseSide; ++dy)
                store.AddHousePiece(MapPoint{left + dx, top + dy}, 16384 + dx, 0);
        store.AddHousePiece(MapPoint{left - 3, top - 3}, 16384, 0);
    }
}

qint64 spacingOf(const benchmark::State& state)
{
    return state.range(0) != 0 ? 380 : 20;
}

void BM_Footprints(benchmark::State& state)
{
    HouseStore store;
    addPieces(store, spacingOf(state));
    const HouseStore::Tiles tiles = *store.PiecesOn(0);
    const VisibleMapArea visible{150, 150, 150 + 1920, 150 + 1080};
    for (auto _ : state)
        benchmark::DoNotOptimize(HouseFootprints::Of(tiles, visible));
    state.counters["pieces"] = double(tiles.size());
    state.SetLabel(state.range(0) != 0 ? "spread" : "close");
}
BENCHMARK(BM_Footprints)->ArgNames({"spread"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HousingPaint(benchmark::State& state)
{
    const qint64 spacing = spacingOf(state);
    const double zoom = double(state.range(1)) / 100.0;
    HouseStore& houses = canvas->Scene().Houses;
    houses = HouseStore();
    addPieces(houses, spacing);
    canvas->setZoomLevel(zoom);
    canvas->CenterOnPoint(MapPoint{200 + 5 * spacing, 200 + 5 * spacing}, 0);

    QImage buffer(kBuffer, QImage::Format_RGB32);
    QElapsedTimer clock;
    qint64 below = 0, housing = 0;
    platform::ScopedService<MapLayerObserver, LayerClock> observer([&](MapLayer::Kind kind) {
        if (kind == MapLayer::Kind::Overlays)
            below = clock.nsecsElapsed();
        else if (kind == MapLayer::Kind::Housing)
            housing = clock.nsecsElapsed() - below;
    });
    double total = 0;
    for (auto _ : state) {
        clock.start();
        {
            QPainter g(&buffer);
            canvas->Repaint_(g);
        }
        state.SetIterationTime(double(housing) / 1e9);
        total += double(housing) / 1e9;
    }
    state.counters["housing_ms"] = total / double(state.iterations()) * 1e3;
    state.SetLabel(QStringLiteral("%1 at zoom %2").arg(state.range(0) != 0 ? "spread" : "close").arg(zoom).toStdString());
}
BENCHMARK(BM_HousingPaint)
    ->ArgNames({"spread", "zoom%"})
    ->ArgsProduct({{0, 1}, {100, 390, 400}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CanvasBenchSetup setup(argc, argv);
    QImage flat(QSize(4096, 4096), QImage::Format_RGB32);
    flat.fill(QColor(40, 120, 40));
    QImage rotated(QSize(5793, 5793), QImage::Format_RGB32);
    rotated.fill(QColor(40, 120, 40));
    const auto facet = setup.facet(flat, rotated);
    MapCanvas map(nullptr, [&](qint64) { return facet; });
    map.resize(kBuffer);
    canvas = &map;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    canvas = nullptr;
    return 0;
}
