// One Repaint of the map into a 1920 by 1080 back buffer, beside a bare QPainter drawing of the
// same part of the same facet picture into the same buffer, for the flat (7168 by 4096) and the
// rotated (7965 by 7965) picture at the zoom levels 0.25, 1 and 4. The benchmark's time is the
// Repaint's; the counters give both times in milliseconds and their ratio.
// BM_RepaintLayers does the same with a full map: 50 members, a 50-point trail and 20 overlays
// (a translucent grid every 32 tiles among them) over the flat picture at the same zoom
// levels, in translucent colours; BM_PanicFlashRebuild builds the
// panic flash picture of a 1920 by 1080 map at a new transparency.
#include "core/app/App.h"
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

// Times each Repaint of `canvas` and, beside it, the bare drawing of `span` of `picture` into
// the same buffer; the iteration's time is the Repaint's, the counters give both and their ratio.
void timeAgainstBare(benchmark::State& state, MapCanvas& canvas, const QImage& picture, const PictureSpan& span)
{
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

    timeAgainstBare(state, canvas, picture, span);
    state.SetLabel(QStringLiteral("%1 at zoom %2").arg(rotated ? "rotated" : "flat").arg(zoom).toStdString());
}
BENCHMARK(BM_Repaint)
    ->ArgNames({"rotated", "zoom%"})
    ->ArgsProduct({{0, 1}, {25, 100, 400}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
    MapCanvas& canvas = *scene->canvas;
    App::instance()->mySettings->SetValue(QStringLiteral("TrailEnabled"), true);
    canvas.LoadSettings();
    canvas.setMapIsRotated(false);
    canvas.setZoomLevel(zoom);
    const core::model::MapPoint centre{3584, 2048};
    canvas.CenterOnPoint(centre, 0);
    ClientSocket socket;
    populate(canvas, socket, centre);
    const PictureSpan span = canvas.View().VisiblePicture(scene->flat.size(), kBuffer.width(), kBuffer.height());

    timeAgainstBare(state, canvas, scene->flat, span);
    state.SetLabel(QStringLiteral("flat at zoom %1 with 50 members, a 50-point trail and 20 overlays; bound: ratio <= 2")
                       .arg(zoom)
                       .toStdString());
    canvas.Scene().mySocket = nullptr;
    canvas.Scene().MovementTrail.clear();
    App::instance()->AllOverlays.clear();
}
BENCHMARK(BM_RepaintLayers)->ArgNames({"zoom%"})->Args({25})->Args({100})->Args({400})->UseManualTime()->Unit(benchmark::kMillisecond);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    QTemporaryDir folder;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
    folders->preferencesPath = folder.path().toStdString();
    app.mySettings = std::make_unique<AppSettings>();

    const QString flatFile = QDir(folder.path()).filePath(QStringLiteral("Felucca.jpg"));
    const QString rotatedFile = QDir(folder.path()).filePath(QStringLiteral("Felucca_rot.jpg"));
    landscape(QSize(7168, 4096)).save(flatFile, "JPG", 85);
    landscape(QSize(7965, 7965)).save(rotatedFile, "JPG", 85);

    Scene built;
    built.facet = std::make_shared<MapFacet>(0, flatFile, rotatedFile);
    built.facet->Preload();
    built.facet->GetPictures(built.flat, built.rotated);
    app.enabledMaps = {0};
    built.canvas = std::make_unique<MapCanvas>(nullptr, [&](qint64) { return built.facet; });
    built.canvas->resize(kBuffer);
    scene = &built;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
