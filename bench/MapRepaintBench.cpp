// One Repaint of the map into a 1920 by 1080 back buffer, beside a bare QPainter drawing of the
// same part of the same facet picture into the same buffer, for the flat (7168 by 4096) and the
// rotated (7965 by 7965) picture at the zoom levels 0.25, 1 and 4. The benchmark's time is the
// Repaint's; the counters give both times in milliseconds and their ratio.
#include "CanvasBenchSetup.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/MapFacet.h"
#include "mapview/MapCanvas.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace core::app;
using namespace core::settings;

namespace {

const QSize kBuffer(1920, 1080);

struct Scene {
    std::shared_ptr<MapFacet> facet;
    QImage flat;
    QImage rotated;
    std::unique_ptr<MapCanvas> canvas;
};
Scene* scene = nullptr;

// A picture with some structure, so that the JPEG files decode to varied pixels.
QImage landscape(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter g(&picture);
    for (int y = 0; y < size.height(); y += 64) {
        for (int x = 0; x < size.width(); x += 64) {
            const QColor colour((x / 64 * 37) % 256, (y / 64 * 53) % 256, ((x + y) / 64 * 17) % 256);
            g.fillRect(x, y, 64, 64, colour);
        }
    }
    return picture;
}

void BM_Repaint(benchmark::State& state)
{
    const bool rotated = state.range(0) != 0;
    const double zoom = double(state.range(1)) / 100.0;
    MapCanvas& canvas = *scene->canvas;
    canvas.setMapIsRotated(rotated);
    canvas.setZoomLevel(zoom);
    canvas.CenterOnPoint(core::model::MapPoint{3584, 2048}, 0);
    const QImage& picture = rotated ? scene->rotated : scene->flat;
    const PictureSpan span = canvas.View().VisiblePicture(picture.size(), kBuffer.width(), kBuffer.height());

    QImage buffer(kBuffer, QImage::Format_RGB32);
    double repaintSeconds = 0;
    double bareSeconds = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        {
            QPainter g(&buffer);
            canvas.Repaint_(g);
        }
        const double repaint = clock.nsecsElapsed() / 1e9;
        clock.start();
        {
            QPainter g(&buffer);
            g.drawImage(span.Target, picture, span.Source);
        }
        const double bare = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(repaint);
        repaintSeconds += repaint;
        bareSeconds += bare;
    }
    const double runs = double(state.iterations());
    state.counters["repaint_ms"] = repaintSeconds / runs * 1e3;
    state.counters["bare_ms"] = bareSeconds / runs * 1e3;
    state.counters["ratio"] = repaintSeconds / bareSeconds;
    state.SetLabel(QStringLiteral("%1 at zoom %2").arg(rotated ? "rotated" : "flat").arg(zoom).toStdString());
}
BENCHMARK(BM_Repaint)
    ->ArgNames({"rotated", "zoom%"})
    ->ArgsProduct({{0, 1}, {25, 100, 400}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CanvasBenchSetup setup(argc, argv);
    Scene built;
    built.facet = setup.facet(landscape(QSize(7168, 4096)), landscape(QSize(7965, 7965)));
    built.facet->GetPictures(built.flat, built.rotated);
    built.canvas = std::make_unique<MapCanvas>(nullptr, [&](qint64) { return built.facet; });
    built.canvas->resize(kBuffer);
    scene = &built;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
