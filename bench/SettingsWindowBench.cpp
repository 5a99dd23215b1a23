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

#include <chrono>

using namespace core::app;
using namespace core::settings;

namespace {

struct Profile {
    Profile()
    {
        folders->documentsPath = root.filePath("Documents").toStdString();
        folders->preferencesPath = root.filePath("Preferences").toStdString();
        QDir(root.path()).mkpath("Preferences");
        const QDir resource(root.filePath("Documents/Corvandel"));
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
            out.close();
            app.AllOverlays << std::make_shared<core::model::Overlay>(file);
        }
    }
    ~Profile()
    {
        App::instance()->mySettings.reset();
        App::instance()->Icons.clear();
        App::instance()->AllOverlays.clear();
    }

    QTemporaryDir root;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
};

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
    const QString n = flip ? "1" : "2";
    for (QLineEdit* field : {w.fldName, w.txtECPath, w.txtFontSize, w.txtZoomDelta, w.txtHBSize, w.txtTrail,
                             w.txtTrailSize, w.txtMarkerSize, w.txtLaunchPath, w.txtIdleTime, w.txtPanicLocal,
                             w.txtPanicRemote})
        field->setText(n + n);
    for (QCheckBox* box : {w.chkUpdates, w.chkSettings, w.chkBeep, w.chkFlash, w.chkMarkerScale,
                           w.chkMarkerScaleHover, w.chkTrail, w.chkUOANotify, w.chkDrawAllLabels, w.chkHideMarkers,
                           w.chkLaunchPath, w.chkIdle, w.chkPanic, w.chkPanicLocal, w.chkPanicRemote,
                           w.chkSmartOnTop})
        box->setChecked(!box->isChecked());
    w.sldTrans->setValue(flip ? 40 : 60);
    w.sldWindow->setValue(flip ? 50 : 70);
    w.pmFont->setCurrentIndex(flip ? 0 : w.pmFont->count() - 1);
    w.pmMarkerFont->setCurrentIndex(flip ? 0 : w.pmMarkerFont->count() - 1);
    w.lstIcon->setCurrentRow(flip ? 3 : 4);
    const int c = flip ? 10 : 20;
    for (VexlinColorPicker* swatch : {w.gcpIdle, w.gcp8x8, w.gcpGuard, w.gcpServer, w.gcpSOS, w.gcpTrail,
                                      w.gcpTrailEnd, w.markerBackgroundColor, w.markerForegroundColor})
        swatch->setColorValue(Colour(c, c + 1, c + 2, c + 3));
}

qint64 changedKeys(const QList<std::pair<QString, QVariant>>& before, AppSettings& store)
{
    qint64 changed = 0;
    for (const auto& [key, value] : store.Values()) {
        const auto old = std::find_if(before.cbegin(), before.cend(),
                                      [&](const auto& entry) { return entry.first.compare(key, Qt::CaseInsensitive) == 0; });
        if (old == before.cend() || AppSettings::TextForm(old->second) != AppSettings::TextForm(value))
            ++changed;
    }
    return changed;
}

void BM_OkEveryOptionChanged(benchmark::State& state)
{
    Profile profile;
    AppSettings& store = *App::instance()->mySettings;
    bool flip = false;
    qint64 changed = 0;
    double okSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = wndSettings::instance();
        changeEverything(*window, flip = !flip);
        const auto before = store.Values();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        window->btnOK_Pressed();
        okSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        changed = changedKeys(before, store);
        delete wndSettings::existing();
        state.ResumeTiming();
    }
    // One rewrite of the same file, for the bound.
    const int rewrites = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rewrites; ++i)
        store.Save();
    const double rewriteSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rewrites;
    const double okMean = okSeconds / double(state.iterations());
    state.counters["changed_keys"] = double(changed);
    state.counters["rewrite_ms"] = rewriteSeconds * 1000;
    state.counters["ok_in_rewrites"] = okMean / rewriteSeconds;
    state.counters["bound_in_rewrites"] = double(changed + 3);
}
BENCHMARK(BM_OkEveryOptionChanged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
