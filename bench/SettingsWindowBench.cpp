// The settings window: its opening over the machine's fonts and 100 overlays, and OK with every
// option changed, against one rewrite of the same settings file. OK may take at most
// (changed keys + 3) rewrites: one per changed key, the classic folder's own save and the last.
#include "core/app/App.h"
#include "core/model/MarkerIcon.h"
#include "core/model/Overlay.h"
#include "core/settings/AppSettings.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"
#include "settings/wndSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

using namespace core::app;
using namespace core::settings;

namespace {

// The shared App filled for one benchmark: a loaded store, 100 icons and 100 overlays with real
// files, all under a temporary folder. It empties the App again when it goes, so two must not
// overlap.
struct Profile {
    Profile()
    {
        folders->documentsPath = root.filePath("Documents").toStdString();
        folders->preferencesPath = root.filePath("Preferences").toStdString();
        QDir(root.path()).mkpath("Preferences");
        const QDir resource(root.filePath("Documents/Corvandel"));
        // QFile::open makes no folders, so this one has to exist before the overlay files are
        // written.
        resource.mkpath("Overlays");
        App& app = *App::instance();
        app.setResource(resource.path());
        app.mySettings = std::make_unique<AppSettings>();
        app.mySettings->Load();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        app.Icons.clear();
        for (int i = 0; i < 100; ++i)
            app.Icons << std::make_shared<core::model::MarkerIcon>(QString("icon%1").arg(i), QString("Icon %1").arg(i), picture);
        app.AllOverlays.clear();
        for (int i = 0; i < 100; ++i) {
            const QString file = resource.filePath(QString("Overlays/overlay%1.xml").arg(i));
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write("<Overlay Name=\"Overlay\"><rect x=\"1\" y=\"1\" w=\"5\" h=\"5\" facet=\"-1\"/></Overlay>\n");
            // Closing writes out what QFile still buffers, so the text is complete on disk before
            // an Overlay is made for the path.
            out.close();
            app.AllOverlays << std::make_shared<core::model::Overlay>(file);
        }
    }
    // Runs before the members are destroyed, so the store goes while its temporary folder still
    // exists.
    ~Profile()
    {
        App::instance()->mySettings.reset();
        App::instance()->Icons.clear();
        App::instance()->AllOverlays.clear();
    }

    QTemporaryDir root;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
};

// Times the building of the window alone. Each pass deletes its window with the clock stopped,
// since instance() would otherwise have one to hand back instead of building the next.
void BM_OpenSettingsWindow(benchmark::State& state)
{
    Profile profile;
    for (auto _ : state) {
        auto* window = wndSettings::instance();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Moves every control off the value it holds; `flip` alternates between two sets of values.
void changeEverything(wndSettings& w, bool flip)
{
    // The fields get "11" or "22": digits serve as a number in the size and time fields and as
    // plain text in the names and paths.
    const QString n = flip ? "1" : "2";
    for (QLineEdit* field : {w.fldName, w.txtECPath, w.txtFontSize, w.txtZoomDelta, w.txtHBSize, w.txtTrail,
                             w.txtTrailSize, w.txtMarkerSize, w.txtLaunchPath, w.txtIdleTime, w.txtPanicLocal,
                             w.txtPanicRemote})
        field->setText(n + n);
    // The boxes ignore `flip` and are toggled from their present state, which is a change whatever
    // value was loaded.
    for (QCheckBox* box : {w.chkUpdates, w.chkSettings, w.chkBeep, w.chkFlash, w.chkMarkerScale,
                           w.chkMarkerScaleHover, w.chkTrail, w.chkUOANotify, w.chkDrawAllLabels, w.chkHideMarkers,
                           w.chkLaunchPath, w.chkIdle, w.chkPanic, w.chkPanicLocal, w.chkPanicRemote,
                           w.chkSmartOnTop})
        box->setChecked(!box->isChecked());
    w.sldTrans->setValue(flip ? 40 : 60);
    w.sldWindow->setValue(flip ? 50 : 70);
    // First or last font of the list. On a machine with a single font both are index 0, and this
    // choice does not move.
    w.pmFont->setCurrentIndex(flip ? 0 : w.pmFont->count() - 1);
    w.pmMarkerFont->setCurrentIndex(flip ? 0 : w.pmMarkerFont->count() - 1);
    // The list needs at least five rows for both choices to exist.
    w.lstIcon->setCurrentRow(flip ? 3 : 4);
    const int c = flip ? 10 : 20;
    for (VexlinColorPicker* swatch : {w.gcpIdle, w.gcp8x8, w.gcpGuard, w.gcpServer, w.gcpSOS, w.gcpTrail,
                                      w.gcpTrailEnd, w.markerBackgroundColor, w.markerForegroundColor})
        swatch->setColorValue(Colour(c, c + 1, c + 2, c + 3));
}

// Counts the keys that are new in the store or whose text form differs from `before`. Names are
// compared without regard to case, and a key that has vanished is not counted. The nested search
// is slow but runs while the timing is paused.
qint64 changedKeys(const QList<std::pair<QString, QVariant>>& before, AppSettings& store)
{
    qint64 changed = 0;
    for (const auto& [key, value] : store.Values()) {
        const QString& name = key; // clang before 16 cannot capture a structured binding
        const auto old = std::find_if(before.cbegin(), before.cend(),
                                      [&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (old == before.cend() || AppSettings::TextForm(old->second) != AppSettings::TextForm(value))
            ++changed;
    }
    return changed;
}

// The two figures can part either way: waiting for the disk adds to the first alone, while several
// threads at work can push the second above it.
struct Spent {
    double seconds; // on the clock
    double cpuSeconds; // of this process, the kernel's work for it included
};

// Runs `work` once on the calling thread and reads both clocks around it. Whatever `work` leaves
// for the event loop to do later is not in the figures.
Spent spentOn(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            double(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

// Takes a copy, so the caller's values keep their order. An even count gives the upper of the two
// middle values: 1, 2, 3, 4 gives 3, and ten values give the sixth smallest. An empty list gives
// 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Each rewrite waits for the disk, whose speed swings with the machine's other work; so one
// rewrite is timed right before each OK, and each OK is set against its own neighbour. The
// processor time, which leaves out the waiting, is set against the rewrite's the same way.
void BM_OkEveryOptionChanged(benchmark::State& state)
{
    Profile profile;
    AppSettings& store = *App::instance()->mySettings;
    constexpr int kBaselineRewrites = 10;
    bool flip = false;
    qint64 changed = 0;
    std::vector<double> okInRewrites;
    std::vector<double> okCpuInRewrites;
    std::vector<double> rewriteSeconds;
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = wndSettings::instance();
        // The flag turns in each pass, so the values set now differ from those the previous OK
        // stored.
        changeEverything(*window, flip = !flip);
        // Taken after the controls have moved, so a key stored by the moving itself would not be
        // counted as OK's work.
        const auto before = store.Values();
        const Spent rewrites = spentOn([&] {
            for (int i = 0; i < kBaselineRewrites; ++i)
                store.Save();
        });
        state.ResumeTiming();
        const Spent ok = spentOn([&] { window->btnOK_Pressed(); });
        state.PauseTiming();
        // Overwritten in each pass, so the counter and the bound below rest on the last one.
        changed = changedKeys(before, store);
        rewriteSeconds.push_back(rewrites.seconds / kBaselineRewrites);
        // If ten saves took 0.05 s, one rewrite is 0.005 s, and an OK of 0.2 s counts as 40
        // rewrites.
        okInRewrites.push_back(ok.seconds / rewriteSeconds.back());
        okCpuInRewrites.push_back(ok.cpuSeconds / (rewrites.cpuSeconds / kBaselineRewrites));
        // The window is asked for anew because OK may already have disposed of it; deleting a null
        // pointer does nothing. The next pass then starts with a new window over the stored
        // values.
        delete wndSettings::existing();
        state.ResumeTiming();
    }
    state.counters["changed_keys"] = double(changed);
    state.counters["rewrite_ms"] = median(rewriteSeconds) * 1000;
    state.counters["ok_in_rewrites"] = median(okInRewrites);
    // Needs at least one value, which the fixed ten iterations provide.
    state.counters["ok_in_rewrites_max"] = *std::max_element(okInRewrites.begin(), okInRewrites.end());
    state.counters["ok_cpu_in_rewrites"] = median(okCpuInRewrites);
    // With 60 changed keys the bound is 63. It is reported for comparison only and does not fail
    // the run.
    state.counters["bound_in_rewrites"] = double(changed + 3);
}
BENCHMARK(BM_OkEveryOptionChanged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before App is built, as Qt chooses its platform plugin then; the windows need no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until main returns, so App::instance() is valid in every benchmark.
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
