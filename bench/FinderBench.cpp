// The find window's markers search with 50,000 matching markers into its new, empty list beside
// adding the same rows to a bare list box under the update lock (counter "ratio", limit 1.5;
// "again_ms" is a second search, which first takes the 50,000 rows away); the atlas of a 7168 by
// 4096 facet at 896 by 649: a repaint (at most 2 ms), and the first repaint after a resize
// beside one smooth scale of the picture to that size (counter "ratio", limit 1.5).
#include "CanvasBenchSetup.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "finder/AtlasCanvas.h"
#include "finder/wndFind.h"
#include "kit/listbox/VexlinListbox.h"
#include "mapview/MapCanvas.h"

#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kMarkers = 50000;
const QSize kAtlas(896, 649);

struct Scene {
    std::shared_ptr<MapFacet> facet;
    std::unique_ptr<MapCanvas> map;
};
Scene* scene = nullptr;

QImage landscape(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter g(&picture);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(30, 90, 40));
    ground.setColorAt(1, QColor(170, 150, 90));
    g.fillRect(picture.rect(), ground);
    for (int i = 0; i < 400; ++i)
        g.fillRect((i * 7919) % size.width(), (i * 104729) % size.height(), 60, 40, QColor(20, 60, 160));
    return picture;
}

void BM_MarkersSearch(benchmark::State& state)
{
    MapScene::MarkerList& markers = *scene->map->Scene().myMarkers;
    markers.clear();
    for (int i = 0; i < kMarkers; ++i)
        markers << std::make_shared<core::model::MapMarker>(i % 5000, i / 10, core::model::MarkerFacet(i % 7), "OTHER",
                                                            QStringLiteral("Britain shop %1").arg(i),
                                                            QStringLiteral("Shops"), core::model::MarkerIconList{});
    double searchSeconds = 0;
    double againSeconds = 0;
    double bareSeconds = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        // A new window, as each opening makes: its list starts empty, like the bare list's.
        wndFind find(*scene->map);
        find.segType_Action(1);
        clock.start();
        find.VexlinSearchCanvas1_DoSearch(QStringLiteral("britain"));
        const double search = clock.nsecsElapsed() / 1e9;
        if (find.lstMarkers->ListCount() != kMarkers)
            state.SkipWithError("not every marker was listed");
        // The same search again also takes the last search's rows away.
        clock.start();
        find.VexlinSearchCanvas1_DoSearch(QStringLiteral("britain"));
        againSeconds += clock.nsecsElapsed() / 1e9;

        VexlinListbox bare;
        bare.setColumnCount(4);
        clock.start();
        bare.LockUpdate(true);
        for (const auto& marker : std::as_const(markers)) {
            bare.AddRow(QStringLiteral(" "));
            const qint64 row = bare.ListCount() - 1;
            bare.CellTag(row, 0, QVariant::fromValue(marker));
            bare.RowPicture(row, marker->Icon);
            bare.Cell(row, 1, marker->Description);
            bare.Cell(row, 2, marker->Identifier);
            bare.Cell(row, 3, marker->FacetName());
        }
        bare.LockUpdate(false);
        const double rows = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(search);
        searchSeconds += search;
        bareSeconds += rows;
    }
    const double runs = double(state.iterations());
    state.counters["search_ms"] = searchSeconds / runs * 1e3;
    state.counters["again_ms"] = againSeconds / runs * 1e3;
    state.counters["rows_ms"] = bareSeconds / runs * 1e3;
    state.counters["ratio"] = searchSeconds / bareSeconds;
    markers.clear();
}
BENCHMARK(BM_MarkersSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AtlasRepaint(benchmark::State& state)
{
    AtlasCanvas atlas(*scene->map, [](qint64) { return scene->facet; });
    atlas.resize(kAtlas);
    atlas.setFacet(0);
    QImage buffer(kAtlas, QImage::Format_RGB32);
    {
        QPainter g(&buffer);
        atlas.Repaint_(g); // the shrunk picture is made once per size
    }
    for (auto _ : state) {
        QPainter g(&buffer);
        atlas.Repaint_(g);
    }
    state.counters["shared"] = atlas.FacetMap().cacheKey() == scene->facet->PreloadedMap().cacheKey();
}
BENCHMARK(BM_AtlasRepaint)->Unit(benchmark::kMillisecond);

void BM_AtlasAfterResize(benchmark::State& state)
{
    AtlasCanvas atlas(*scene->map, [](qint64) { return scene->facet; });
    atlas.setFacet(0);
    const QImage picture = scene->facet->PreloadedMap();
    double repaintSeconds = 0;
    double scaleSeconds = 0;
    QElapsedTimer clock;
    int step = 0;
    for (auto _ : state) {
        // Alternating sizes, so that every repaint follows a resize.
        const QSize size = (step++ % 2) ? kAtlas : QSize(800, 600);
        atlas.resize(size);
        QImage buffer(size, QImage::Format_RGB32);
        clock.start();
        {
            QPainter g(&buffer);
            atlas.Repaint_(g);
        }
        const double repaint = clock.nsecsElapsed() / 1e9;
        const double f = std::min(double(size.width()) / picture.width(), double(size.height()) / picture.height());
        const QSize shrunk(int(picture.width() * f), int(picture.height() * f));
        clock.start();
        const QImage scaled = picture.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double scale = clock.nsecsElapsed() / 1e9;
        benchmark::DoNotOptimize(scaled.constBits());
        state.SetIterationTime(repaint);
        repaintSeconds += repaint;
        scaleSeconds += scale;
    }
    const double runs = double(state.iterations());
    state.counters["repaint_ms"] = repaintSeconds / runs * 1e3;
    state.counters["scale_ms"] = scaleSeconds / runs * 1e3;
    state.counters["ratio"] = repaintSeconds / scaleSeconds;
}
BENCHMARK(BM_AtlasAfterResize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    CanvasBenchSetup setup(argc, argv);
    Scene built;
    built.facet = setup.facet(landscape(QSize(7168, 4096)), landscape(QSize(64, 64)));
    built.map = std::make_unique<MapCanvas>(nullptr, [&](qint64) { return built.facet; });
    built.map->resize(400, 300);
    scene = &built;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
