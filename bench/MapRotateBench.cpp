// View > "Rotate Map" on the demo's largest facet: Felucca, 7168 x 4096 tiles, its turned
// picture 7965 x 7965, drawn from the sample game installation (build/samplegame) the way the
// map converter draws the demo's maps (JPEG quality 90), and not preloaded, as the demo shows
// it. Each iteration turns the map once, the other way from the last, in a 1920 x 1080 canvas
// that is repainted whenever it asks, and runs the event loop until the other picture is on
// show, repainting the map after each turn of it. The benchmark's time is what the UI thread
// spends in the toggle itself; the counters give that, the longest single stretch of the UI
// thread (one turn of the event loop and one repaint) until the other picture shows (bound for
// both: 100 ms), and the time until it shows (read meanwhile off the UI thread).
#include "CanvasBenchSetup.h"
#include "SilentFeedback.h"

#include "gamefiles/FacetBitmap.h"
#include "gamefiles/FacetPictureWriter.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/MapRenderer.h"
#include "mapview/MapCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QSize kCanvas(1920, 1080);
constexpr qint64 kLongestWaitMs = 60000;

std::shared_ptr<MapFacet> felucca;

// The demo's Felucca files, drawn from the sample game's classic client folder into `folder`.
std::shared_ptr<MapFacet> drawFelucca(const QString& folder)
{
    SilentFeedback feedback;
    MapRenderer::Settings settings;
    settings.UOFolder = QStringLiteral(CORVANDEL_BINARY_DIR "/samplegame/Classic Client");
    QString mapFile;
    auto bitmap = MapRenderer::RenderMapData(0, settings, feedback, mapFile);
    if (!bitmap)
        return nullptr;
    FacetPictureWriter::Job job;
    job.FlatFile = QDir(folder).filePath(QStringLiteral("Felucca.jpg"));
    job.RotatedFile = QDir(folder).filePath(QStringLiteral("Felucca_rot.jpg"));
    job.Quality = 90;
    if (!FacetPictureWriter::Write(0, QStringLiteral("Felucca"), FacetBitmap::ToPicture(std::move(bitmap->Data)), job,
                                   feedback))
        return nullptr;
    return std::make_shared<MapFacet>(0, job.FlatFile, job.RotatedFile);
}

void BM_RotateToggle(benchmark::State& state)
{
    MapCanvas canvas(nullptr, [](qint64) { return felucca; });
    canvas.resize(kCanvas);
    canvas.CenterOnPoint(core::model::MapPoint{1323, 1624}, 0);
    QImage buffer(kCanvas, QImage::Format_RGB32);
    double toggleTotal = 0, toggleLongest = 0, stretchLongest = 0, shownTotal = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        const bool rotated = !canvas.View().Rotated;
        clock.start();
        canvas.setMapIsRotated(rotated);
        const double toggle = clock.nsecsElapsed() / 1e6;
        QElapsedTimer shown;
        shown.start();
        // The event loop until the other picture is on show; each turn of it, with the repaint
        // after it, is timed, since each is a stretch in which the window could not answer.
        while (canvas.View().Rotated != rotated && shown.elapsed() < kLongestWaitMs) {
            clock.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            {
                QPainter g(&buffer);
                canvas.Repaint_(g);
            }
            stretchLongest = std::max(stretchLongest, clock.nsecsElapsed() / 1e6);
        }
        shownTotal += shown.nsecsElapsed() / 1e6;
        if (canvas.View().Rotated != rotated)
            state.SkipWithError("the other picture never came");
        state.SetIterationTime(toggle / 1e3);
        toggleTotal += toggle;
        toggleLongest = std::max(toggleLongest, toggle);
    }
    const double runs = double(state.iterations());
    state.counters["toggle_ms"] = toggleTotal / runs;
    state.counters["toggle_longest_ms"] = toggleLongest;
    state.counters["ui_stretch_longest_ms"] = stretchLongest;
    state.counters["until_shown_ms"] = shownTotal / runs;
    state.SetLabel("Felucca 7168x4096, turned 7965x7965, from the sample game; bound: toggle and longest UI "
                   "stretch < 100 ms");
}
BENCHMARK(BM_RotateToggle)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CanvasBenchSetup setup(argc, argv);
    felucca = drawFelucca(setup.folder.path());
    if (!felucca) {
        std::fprintf(stderr, "could not draw Felucca from the sample game under %s\n", CORVANDEL_BINARY_DIR);
        return 1;
    }
    setup.app.enabledMaps = {0};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    felucca = nullptr;
    return 0;
}
