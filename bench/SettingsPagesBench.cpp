// The settings window's Overlays page: building it over 100 overlays (bound 20 ms), and one step
// of a colour drag in the selector on the on-map controls' "Text Color" row with 50 overlays:
// its four key writes, the list's reload of about 270 rows and the controls' reload. The step
// may take at most four rewrites of the same settings file + 3 ms.
#include "AppBenchMain.h"

#include "core/app/App.h"
#include "core/model/Overlay.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/MapFacet.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/propertylist/VexlinPropertyList.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/MapOverlayControls.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"
#include "settings/OverlaysPage.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace core::app;
using namespace core::settings;

namespace {

// A store in a folder of its own, `overlays` overlays, and the window's controls the page uses.
struct Page {
    // Puts a loaded store and the overlays into the shared App, then builds the controls. One Page
    // at a time may exist, since each constructor replaces the App's store and list.
    explicit Page(int overlays)
    {
        folders->documentsPath = root.filePath("Documents").toStdString();
        folders->preferencesPath = root.filePath("Preferences").toStdString();
        QDir(root.path()).mkpath("Preferences");
        App& app = *App::instance();
        app.mySettings = std::make_unique<AppSettings>();
        app.mySettings->Load();
        app.AllOverlays.clear();
        for (int i = 0; i < overlays; ++i) {
            // No file is written at this path here: the overlay gets its path and name in memory
            // only.
            auto overlay = std::make_shared<core::model::Overlay>(root.filePath(QString("overlay%1.xml").arg(i)));
            overlay->Name = QString("Overlay %1").arg(i);
            app.AllOverlays << overlay;
        }
        host.resize(488, 669);
        // The host is the parent of this and the controls below and deletes them with itself, so
        // the destructor leaves these pointers alone.
        list = new VexlinPropertyList(&host);
        list->setGeometry(40, 52, 408, 539);
        trailEnabled = new QCheckBox(&host);
        trailSize = new QLineEdit(QStringLiteral("3"), &host);
        trailLength = new QLineEdit(QStringLiteral("50"), &host);
        trailStart = new VexlinColorPicker(&host);
        trailEnd = new VexlinColorPicker(&host);
        editing = new VexlinColorPicker(&host);
        // Shown last, because child widgets made before this call appear together with their
        // parent.
        host.show();
    }
    // The body runs before the members go, so the store is dropped while the temporary folder
    // still exists. A page from make() is handed that store and must be gone first; the benchmarks
    // see to it by declaring it after their Page.
    ~Page()
    {
        delete VexlinColorPickerWindow::existing();
        App::instance()->AllOverlays.clear();
        App::instance()->mySettings.reset();
    }

    // Makes a page over the shared controls, not yet filled: the caller runs Init. Without an
    // argument the page gets an empty function instead of a map.
    std::unique_ptr<OverlaysPage> make(std::function<MapCanvas*()> map = {})
    {
        // The list outlives the pages made over it, so the headers of an earlier page are removed
        // here.
        list->Headers.clear();
        // The values are matched by position. The two line edits and the three swatches share a
        // type, so a swapped pair would still compile.
        const OverlaysPage::Controls controls{list, trailEnabled, trailSize, trailLength, trailStart, trailEnd, editing};
        return std::make_unique<OverlaysPage>(controls, *App::instance()->mySettings, App::instance()->AllOverlays,
                                              std::move(map));
    }

    QTemporaryDir root;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
    QWidget host;
    VexlinPropertyList* list = nullptr;
    QCheckBox* trailEnabled = nullptr;
    QLineEdit* trailSize = nullptr;
    QLineEdit* trailLength = nullptr;
    VexlinColorPicker* trailStart = nullptr;
    VexlinColorPicker* trailEnd = nullptr;
    VexlinColorPicker* editing = nullptr;
};

// Times Init with the making of the page paused out. The bound is only reported beside the time;
// nothing here fails when it is passed.
void BM_InitOverlays100(benchmark::State& state)
{
    Page page(100);
    for (auto _ : state) {
        state.PauseTiming();
        auto overlays = page.make();
        state.ResumeTiming();
        overlays->Init();
    }
    state.counters["rows"] = double(page.list->ListCount());
    state.counters["bound_ms"] = 20;
}
BENCHMARK(BM_InitOverlays100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_ColourDragStep50(benchmark::State& state)
{
    Page page(50);
    // Set before the canvas is built, so that the maker is in place from the canvas's start.
    MapCanvas::SetControlsMaker([](MapCanvas& map) { return std::make_unique<MapOverlayControls>(&map); });
    // Each facet is answered with a null pointer, so no map data is needed.
    MapCanvas map(nullptr, [](core::model::FacetID) { return std::shared_ptr<MapFacet>(); });
    map.resize(200, 150);
    // The function refers to the local canvas, which is declared earlier and therefore outlives
    // the page.
    auto overlays = page.make([&map] { return &map; });
    overlays->Init();
    // As the window wires it: each change of the hidden swatch goes to the page.
    QObject::connect(page.editing, &VexlinColorPicker::ColorChange, [&overlays] { overlays->ColorChange(); });
    // The row can be found only after Init, since make() emptied the list.
    const PropertyListChildPtr row = page.list->FindHeader("Map Controls")->Child("Text Color");
    overlays->ColorEdit(row);
    // Odd steps set 10, 11, 12, 13 and even steps 200, 201, 202, 203, so no step repeats the
    // colour before it.
    int step = 0;
    double stepSeconds = 0;
    for (auto _ : state) {
        // Every channel moves, so each step stores four changed keys.
        const int c = (++step % 2) ? 10 : 200;
        const auto start = std::chrono::steady_clock::now();
        page.editing->setColorValue(Colour(c, c + 1, c + 2, c + 3));
        // The connection above names no receiver object, so its lambda runs directly within the
        // signal; the page's answer is over when the clock is read again.
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The yardstick is measured after the steps, on the same store with the drag's keys in it, as
    // the mean of 40 saves.
    AppSettings& store = *App::instance()->mySettings;
    const int rewrites = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rewrites; ++i)
        store.Save();
    const double rewriteSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rewrites;
    const double stepMs = stepSeconds / double(state.iterations()) * 1000;
    state.counters["rows"] = double(page.list->ListCount());
    // Read back from the store, not from the swatch, to show that the drag arrived there; 0 stands
    // for a missing key.
    state.counters["stored_blue"] = double(store.GetInteger("ctltextcolor_blue", "0"));
    state.counters["step_ms"] = stepMs;
    state.counters["four_rewrites_ms"] = 4 * rewriteSeconds * 1000;
    // With a rewrite of 0.5 ms, the bound is 4 * 0.5 + 3 = 5 ms.
    state.counters["bound_ms"] = 4 * rewriteSeconds * 1000 + 3;
}
BENCHMARK(BM_ColourDragStep50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
