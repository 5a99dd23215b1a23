// The on-map controls: one paint of the whole control layer (layout, compass, direction arrow,
// pills and the coordinate stack) over a 1920 by 1080 picture, to stay under 1 ms; and one
// keystroke of the search box over 50,000 markers, to stay under 5 ms, for a text that matches
// at once, one that matches now and then, and one that matches nothing (the whole list read).
#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/MapOverlayControls.h"
#include "mapview/tools/MapSearch.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"

#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace core::app;
using namespace core::model;

namespace {

const QSize kPicture(1920, 1080);
MapCanvas* canvas = nullptr;
MapOverlayControls* layer = nullptr;

void BM_ControlLayerPaint(benchmark::State& state)
{
    QImage buffer(kPicture, QImage::Format_RGB32);
    buffer.fill(Qt::darkGreen);
    for (auto _ : state) {
        QPainter g(&buffer);
        layer->BeginFrame();
        layer->PrepareLayout(g);
        const int r = layer->CompassRadius();
        layer->DrawCompass(g, kPicture.width() - 8 - r, r + 8, r, false);
        layer->DrawDirection(g, kPicture.width() - 8 - r, 2 * r + 14 + 14, 14, 0.7);
        layer->Paint(g);
    }
    state.SetLabel("1920x1080, level " + std::to_string(layer->LayoutLevel()));
}
BENCHMARK(BM_ControlLayerPaint)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state)
{
    static const char* texts[] = {"town", "gate 7", "no such place"};
    const QString text = QString::fromLatin1(texts[state.range(0)]);
    MapSearch& search = layer->Search();
    for (auto _ : state)
        search.Search(text);
    state.SetLabel(QStringLiteral("\"%1\", %2 rows").arg(text).arg(search.Rows().size()).toStdString());
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    QTemporaryDir folder;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
    folders->preferencesPath = folder.path().toStdString();
    app.mySettings = std::make_unique<core::settings::AppSettings>();

    MapCanvas map(nullptr, [](qint64) { return std::shared_ptr<MapFacet>(); });
    map.resize(kPicture);
    MapOverlayControls controls(&map);
    canvas = &map;
    layer = &controls;

    // 50,000 markers: one in ten a town, one in a thousand a gate.
    for (int i = 0; i < 50000; ++i) {
        const QString name = i % 1000 == 7 ? QStringLiteral("Moongate %1").arg(i)
                             : i % 10 == 0 ? QStringLiteral("Town square %1").arg(i)
                                           : QStringLiteral("Point of interest %1").arg(i);
        map.Scene().myMarkers->append(std::make_shared<MapMarker>(i % 5000, i / 10, MarkerFacet(1), QString(), name,
                                                                  QStringLiteral("Places"), app.Icons));
    }
    map.Scene().UserMember = std::make_shared<MapMembers>(QStringLiteral("Me|1323,1624,0,100,0,0"), app.mySettings.get());
    map.Scene().Destination = std::make_shared<MapMarker>(1432, 1695, MarkerFacet(1), QString(),
                                                          QStringLiteral("Destination"), InternalCategory, app.Icons);
    map.Interaction().MousePosition = MapPoint{1400, 1650};
    map.Interaction().MousePositionKnown = true;
    map.show();
    controls.Search().Open(QRect(1700, 8, 60, 28));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    canvas = nullptr;
    layer = nullptr;
    return 0;
}
