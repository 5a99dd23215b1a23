// One Repaint of the map into a 1920 by 1080 back buffer, beside a bare QPainter drawing of the
// same part of the same facet picture into the same buffer, for the flat (7168 by 4096) and the
// rotated (7965 by 7965) picture at the zoom levels 0.25, 1 and 4, and for the flat picture at
// zoom 0.7 with 5,000 markers spread over the facet, about 700 of them in view, all labels on. The benchmark's time
// is the Repaint's; the counters give both times in milliseconds and their ratio.
// Beside them, the lookup of the marker under the pointer among 20,000 drawn markers.
// BM_RepaintLayers does the same with a full map: 50 members, a 50-point trail and 20 overlays
// (a translucent grid every 32 tiles among them) over the flat picture at zoom 0.25, 1 and 4,
// in translucent colours, with the view at rest and moving by a tile on every picture; BM_PanicFlashRebuild builds the panic flash picture of a 1920 by 1080
// map at a new transparency.
#include "CanvasBenchSetup.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerIcon.h"
#include "core/model/MapMembers.h"
#include "core/model/Overlay.h"
#include "core/model/OverlayLine.h"
#include "core/model/OverlayOval.h"
#include "core/model/OverlayRect.h"
#include "core/model/TrailPosition.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/MapFacet.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapCanvas.h"
#include "mapview/PanicLayer.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

using namespace core::app;
using namespace core::settings;

namespace {

const QSize kBuffer(1920, 1080);

struct Scene {
    std::shared_ptr<MapFacet> facet;
    QImage flat;
    QImage rotated;
    std::unique_ptr<MapCanvas> canvas;
    std::unique_ptr<MapCanvas> markedCanvas; // the same map with markers, all labels on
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

const core::model::MapPoint kViewCentre{3584, 2048};
const QString kCategory = QStringLiteral("Bench");

// A round icon of 16 pixels, as the resource set's.
QImage icon(QColor colour)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(colour);
    g.drawEllipse(1, 1, 14, 14);
    return picture;
}

// `count` markers spread evenly over the 7168 by 4096 facet, named like towns.
void addMarkers(MapCanvas& canvas, int count)
{
    QRandomGenerator random(16);
    const auto& icons = App::instance()->Icons;
    for (int i = 0; i < count; ++i) {
        const qint64 x = random.bounded(7168);
        const qint64 y = random.bounded(4096);
        canvas.Scene().OwnMarkers << std::make_shared<core::model::MapMarker>(
            x, y, core::model::MarkerFacet::FeluccaTrammel, i % 2 ? QStringLiteral("a") : QStringLiteral("b"),
            QStringLiteral("Place %1").arg(i), kCategory, icons);
    }
}

// Shows the flat or the rotated picture; the other one is read off the UI thread, so the
// event loop runs until it is on show.
void turn(MapCanvas& canvas, bool rotated)
{
    canvas.setMapIsRotated(rotated);
    while (canvas.PicturesPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Times each Repaint of `canvas` and, beside it, the bare drawing of `span` of `picture` into
// the same buffer; the iteration's time is the Repaint's, the counters give both and their ratio.
// `beforeEach` runs before each Repaint, untimed.
void timeAgainstBare(benchmark::State& state, MapCanvas& canvas, const QImage& picture, const PictureSpan& span,
                     const std::function<void()>& beforeEach = {})
{
    QImage buffer(kBuffer, QImage::Format_RGB32);
    double repaintSeconds = 0;
    double bareSeconds = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        if (beforeEach)
            beforeEach();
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
}

void BM_Repaint(benchmark::State& state)
{
    const bool rotated = state.range(0) != 0;
    const double zoom = double(state.range(1)) / 100.0;
    const bool markers = state.range(2) != 0;
    MapCanvas& canvas = markers ? *scene->markedCanvas : *scene->canvas;
    turn(canvas, rotated);
    canvas.setZoomLevel(zoom);
    canvas.CenterOnPoint(kViewCentre, 0);
    const QImage& picture = rotated ? scene->rotated : scene->flat;
    const PictureSpan span = canvas.View().VisiblePicture(picture.size(), kBuffer.width(), kBuffer.height());
    timeAgainstBare(state, canvas, picture, span);
    int drawn = 0;
    for (const auto& marker : canvas.Scene().OwnMarkers)
        drawn += marker->Bounds && !marker->Bounds->isEmpty();
    if (markers)
        state.counters["markers_drawn"] = drawn;
    state.SetLabel(QStringLiteral("%1 at zoom %2%3")
                       .arg(rotated ? "rotated" : "flat")
                       .arg(zoom)
                       .arg(markers ? ", 5000 markers, labels on" : "")
                       .toStdString());
}
BENCHMARK(BM_Repaint)
    ->ArgNames({"rotated", "zoom%", "markers"})
    ->ArgsProduct({{0, 1}, {25, 100, 400}, {0}})
    ->Args({0, 70, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The marker under the pointer among 20,000 markers whose boxes the last paint set, a few
// hundred of them overlapping about the pointer.
void BM_MarkerFromXY(benchmark::State& state)
{
    MapCanvas canvas(nullptr, [](qint64) { return scene->facet; });
    canvas.resize(kBuffer);
    addMarkers(canvas, 20000);
    QRandomGenerator random(27);
    for (const auto& marker : canvas.Scene().OwnMarkers)
        marker->Bounds = QRect(random.bounded(1920), random.bounded(1080), 16, 16);
    const QPoint pointer(960, 540);
    std::shared_ptr<core::model::MapMarker> found;
    for (auto _ : state) {
        found = canvas.MarkerFromXY(pointer);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
}
BENCHMARK(BM_MarkerFromXY)->Unit(benchmark::kMicrosecond);

// Fills the canvas's scene and the application's overlays around map point `centre`.
void populate(MapCanvas& canvas, ClientSocket& socket, core::model::MapPoint centre)
{
    using namespace core::model;
    AppSettings& store = *App::instance()->mySettings;
    MapScene& scene = canvas.Scene();
    scene.UserMember = std::make_shared<MapMembers>(
        QStringLiteral("Runner|%1,%2,0,80,0,0").arg(centre.X).arg(centre.Y), &store);
    for (int i = 0; i < 50; ++i) {
        const qint64 x = centre.X - 900 + (i % 10) * 180;
        const qint64 y = centre.Y - 500 + (i / 10) * 200;
        const QString record = QStringLiteral("Member %1|%2,%3,%4,%5,%6,%7")
                                   .arg(i).arg(x).arg(y).arg(i % 7 == 0 ? 1 : 0).arg(i * 2)
                                   .arg(i % 5 == 0 ? 1 : 0).arg(i % 11 == 0 ? 1 : 0);
        socket.Clients << std::make_shared<MapMembers>(record, &store);
    }
    scene.mySocket = &socket;
    for (int i = 0; i < 51; ++i)
        scene.MovementTrail << std::make_shared<TrailPosition>(centre.X - i * 3, centre.Y + i, 0);

    auto& overlays = App::instance()->AllOverlays;
    for (int i = 0; i < 20; ++i) {
        auto overlay = std::make_shared<Overlay>(QStringLiteral("bench.xml"));
        overlay->Enabled = true;
        overlay->Order = 20 - i;
        std::shared_ptr<OverlayPart> part;
        const qint64 x = centre.X - 800 + i * 80;
        if (i == 0 || i == 1) {
            auto grid = std::make_shared<OverlayLine>(0, 0, 0, -1);
            if (i == 1)
                grid = std::make_shared<OverlayLine>(0, 0, -1, 0);
            grid->RepeatAxis = i == 0 ? OverlayPart::RepeatAxes::X : OverlayPart::RepeatAxes::Y;
            grid->RepeatInterval = 32;
            part = grid;
        } else if (i % 3 == 0) {
            part = std::make_shared<OverlayOval>(x, centre.Y, 60, i % 2 == 0);
        } else if (i % 3 == 1) {
            part = std::make_shared<OverlayRect>(x, centre.Y - 300, 200, 150);
        } else {
            part = std::make_shared<OverlayLine>(x, centre.Y - 400, x + 300, centre.Y + 400);
        }
        part->Facet = -2;
        part->ForeColor = Colour(40 + i * 10, 200 - i * 5, 120, 100);
        part->PenWidth = 1 + i % 3;
        overlay->Parts << part;
        overlays << overlay;
    }
}

void BM_RepaintLayers(benchmark::State& state)
{
    const double zoom = double(state.range(0)) / 100.0;
    const bool moving = state.range(1) != 0;
    MapCanvas& canvas = *scene->canvas;
    App::instance()->mySettings->SetValue(QStringLiteral("TrailEnabled"), true);
    canvas.LoadSettings();
    turn(canvas, false);
    canvas.setZoomLevel(zoom);
    const core::model::MapPoint centre{3584, 2048};
    canvas.CenterOnPoint(centre, 0);
    ClientSocket socket;
    populate(canvas, socket, centre);
    const PictureSpan span = canvas.View().VisiblePicture(scene->flat.size(), kBuffer.width(), kBuffer.height());

    // A map at rest repaints from the facet picture and overlays it kept; a view that moves
    // on every picture (the own character walking, the view centred on it) draws them each time.
    int step = 0;
    const auto move = [&] { canvas.Scene().UserMember->X = centre.X + (step++ % 2); };
    timeAgainstBare(state, canvas, scene->flat, span, moving ? std::function<void()>(move) : std::function<void()>());
    state.SetLabel(QStringLiteral("flat at zoom %1 with 50 members, a 50-point trail and 20 overlays, %2; bound: ratio <= 2")
                       .arg(zoom)
                       .arg(moving ? "the view moving" : "at rest")
                       .toStdString());
    canvas.Scene().mySocket = nullptr;
    canvas.Scene().MovementTrail.clear();
    App::instance()->AllOverlays.clear();
}
BENCHMARK(BM_RepaintLayers)
    ->ArgNames({"zoom%", "moving"})
    ->ArgsProduct({{25, 100, 400}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PanicFlashRebuild(benchmark::State& state)
{
    int opacity = 200;
    for (auto _ : state) {
        QImage flash = PanicLayer::BuildFlash(kBuffer.width(), kBuffer.height(), opacity);
        benchmark::DoNotOptimize(flash.constBits());
        opacity = opacity == 255 ? 200 : opacity + 5;
    }
    state.SetLabel("1920x1080; bound: < 5 ms");
}
BENCHMARK(BM_PanicFlashRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CanvasBenchSetup setup(argc, argv);
    Scene built;
    built.facet = setup.facet(landscape(QSize(7168, 4096)), landscape(QSize(7965, 7965)));
    built.facet->GetPictures(built.flat, built.rotated);
    built.canvas = std::make_unique<MapCanvas>(nullptr, [&](qint64) { return built.facet; });
    built.canvas->resize(kBuffer);
    setup.app.Icons = {std::make_shared<core::model::MarkerIcon>("a", "a", icon(QColor(200, 150, 40))),
                 std::make_shared<core::model::MarkerIcon>("b", "b", icon(QColor(52, 110, 170)))};
    setup.app.mySettings->SetValue(QStringLiteral("VisibleMarkers"), kCategory);
    setup.app.mySettings->SetValue(QStringLiteral("MarkersLabelsOn"), true);
    built.markedCanvas = std::make_unique<MapCanvas>(nullptr, [&](qint64) { return built.facet; });
    built.markedCanvas->resize(kBuffer);
    addMarkers(*built.markedCanvas, 5000);
    scene = &built;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
